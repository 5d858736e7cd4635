#pragma once
// The board's own HTML page, its style and its one script.
#include <optional>
#include <string>
#include <vector>

#include "tools/board/store.h"

namespace zwerk::board {

// Every name and every other stored text escaped; Watch links only when
// the page build is served beside the board.
std::string BoardPage(const std::vector<std::vector<Entry>>& levels, bool watchLinks);
const std::string& BoardStyle();
const std::string& BoardScript();
// Allows the page's own style and script and nothing else.
inline constexpr const char* kPagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

}  // namespace zwerk::board
