#pragma once
// The lines of an INI file, each told apart: a [section], a NAME = VALUE, a
// blank or comment line, or none of these. What the names mean is the
// reader's affair.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zwerk::settings {

struct IniLine {
  enum class Kind {
    kBlank,    // empty, or a comment: ';' or '#' first
    kSection,  // "[name]": name; anything after the ']' is ignored
    kSetting,  // "name = value": name and value, a " ;" comment cut off
    kTooLong,  // longer than kMaxIniLine, or holding a NUL: not read
    kNotIni,   // none of these: text is the line, trimmed
  };
  Kind kind = Kind::kBlank;
  int number = 0;  // from 1
  std::string name, value, text;
  bool operator==(const IniLine&) const = default;
};

// A settings line is short; a longer one is not one a player wrote.
constexpr std::size_t kMaxIniLine = 200;

// Lines end at '\n' (a '\r' before it is trimmed like any space); a UTF-8
// mark at the very start is skipped. Spaces are those of the C locale.
std::vector<IniLine> ReadIniLines(std::string_view text);

}  // namespace zwerk::settings
