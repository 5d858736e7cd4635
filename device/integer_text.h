#pragma once
// The printed form of a 16-bit integer (sign position, digits, one space) and
// the integer text files built from it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zwerk {

std::string IntegerText(std::int16_t value);

// One line as the game writes it: every item but the last padded to the next
// multiple of 14 characters, then CR LF.
std::string FormatIntegerLine(std::span<const std::int16_t> values);

// Only this much of an integer text file is read: far more than any hand edit
// needs, and a padded file costs no more than a short one.
inline constexpr std::size_t kIntegerFileBound = 4096;

// Reads `count` items by the old item rules (spaces, a comma or a line end between
// items; byte 26 ends the file). Empty result when the file ends first.
std::optional<std::vector<std::int16_t>> ParseIntegers(std::string_view bytes, std::size_t count);

}  // namespace zwerk
