#pragma once
// The name a player puts on a run: what the board takes and what it refuses.
#include <optional>
#include <string>
#include <string_view>

namespace zwerk::board {

inline constexpr int kMaxNameCharacters = 24;

// Why `utf8` is no name the board shows, or nothing when it is one: 1 to 24
// characters of well-formed UTF-8, in Unicode's composed form (NFC), with no
// control characters and nothing that turns the text's direction round.
std::optional<std::string> NameProblem(std::string_view utf8);

}  // namespace zwerk::board
