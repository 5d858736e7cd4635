#pragma once
// Warnings about the settings as the player reads them on stderr: each on
// one line that cannot drive the terminal, and only the first few, so a
// file of noise does not bury everything else.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zwerk::settings {

constexpr std::size_t kWarningsShown = 8;

// Each line is `lead` and a warning; past kWarningsShown one more line says
// how many were left out.
void TellWarnings(std::ostream& out, std::string_view lead,
                  const std::vector<std::string>& warnings);

}  // namespace zwerk::settings
