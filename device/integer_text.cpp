#include "device/integer_text.h"

#include <algorithm>

namespace zwerk {

std::string IntegerText(std::int16_t value) {
  const int v = value;
  std::string text(1, v < 0 ? '-' : ' ');
  text += std::to_string(v < 0 ? -v : v);
  text += ' ';
  return text;
}

std::string FormatIntegerLine(std::span<const std::int16_t> values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    line += IntegerText(values[i]);
    if (i + 1 < values.size()) line.append(14 - line.size() % 14, ' ');
  }
  line += "\r\n";
  return line;
}

namespace {

// Digits after an optional minus sign; anything else ends the number. Values
// outside the 16-bit range are clamped: the game never writes them.
std::int16_t ItemValue(std::string_view item) {
  bool negative = !item.empty() && item.front() == '-';
  if (negative) item.remove_prefix(1);
  long value = 0;
  for (char c : item) {
    if (c < '0' || c > '9') break;
    value = std::min(value * 10 + (c - '0'), 100000L);
  }
  if (negative) value = -value;
  return static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
}

// A line end is CR LF as the game writes it, or a lone LF as other editors
// write it. Returns the bytes it takes at `pos`, 0 when there is none.
std::size_t LineEndAt(std::string_view bytes, std::size_t pos) {
  if (pos >= bytes.size()) return 0;
  if (bytes[pos] == '\n') return 1;
  if (bytes[pos] != '\r') return 0;
  return pos + 1 < bytes.size() && bytes[pos + 1] == '\n' ? 2 : 1;
}

}  // namespace

std::optional<std::vector<std::int16_t>> ParseIntegers(std::string_view bytes, std::size_t count) {
  if (std::size_t eof = bytes.find('\x1a'); eof != std::string_view::npos)
    bytes = bytes.substr(0, eof);
  std::vector<std::int16_t> values;
  std::size_t pos = 0;
  while (values.size() < count) {
    while (pos < bytes.size() && bytes[pos] == ' ') ++pos;
    if (pos >= bytes.size()) return std::nullopt;
    const std::size_t start = pos;
    while (pos < bytes.size() && bytes[pos] != ' ' && bytes[pos] != ',' && !LineEndAt(bytes, pos))
      ++pos;
    values.push_back(ItemValue(bytes.substr(start, pos - start)));
    while (pos < bytes.size() && bytes[pos] == ' ') ++pos;
    // One comma or one line end belongs to the separator; anything else
    // begins the next item.
    if (pos < bytes.size() && bytes[pos] == ',')
      ++pos;
    else
      pos += LineEndAt(bytes, pos);
  }
  return values;
}

}  // namespace zwerk
