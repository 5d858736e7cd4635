#pragma once
// Text from outside the program (an argument, a line of a file, a path) as a
// message prints it: on one line, never driving the terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace zwerk {

// Control characters (C0, DEL, C1) and bytes that are not UTF-8 become '?';
// past `limit` bytes the text is cut and "..." added.
std::string ForTerminal(std::string_view text, std::size_t limit = 200);

}  // namespace zwerk
