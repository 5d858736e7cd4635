#pragma once
// Values set in an INI text a player may have written by hand: only their
// lines change, every other byte stays where it was (comments, unknown
// sections, lines the reader warns about, the line ends).
#include <string>
#include <string_view>
#include <vector>

namespace zwerk::settings {

struct IniValue {
  std::string name, value;  // a value never holds a line end or a " ;"
};

// Every "name = ..." line of `section` (names and sections compared without
// case) takes its value; a value with no such line is added at the end of
// the section's last part, and a missing section at the end of the text.
std::string WithValues(std::string_view text, std::string_view section,
                       const std::vector<IniValue>& values);

}  // namespace zwerk::settings
