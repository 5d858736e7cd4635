// The INI lines told apart as an editor on any system may leave them: line
// ends, tabs, comments after values, marks and the length limit.
#include "settings/ini_lines.h"

#include <gtest/gtest.h>

namespace zwerk::settings {
namespace {

using Kind = IniLine::Kind;
using namespace std::string_literals;

IniLine Setting(int number, std::string name, std::string value) {
  return {Kind::kSetting, number, std::move(name), std::move(value), {}};
}
IniLine Section(int number, std::string name) {
  return {Kind::kSection, number, std::move(name), {}, {}};
}
IniLine Other(Kind kind, int number, std::string text = {}) {
  return {kind, number, {}, {}, std::move(text)};
}

TEST(IniLines, EachLineIsTakenApartAsWrittenOnAnySystem) {
  struct Case {
    std::string text;
    std::vector<IniLine> lines;
  };
  const Case cases[] = {
      {"[window]\r\nwidth = 800\r\n\r\n",
       {Section(1, "window"), Setting(2, "width", "800"), Other(Kind::kBlank, 3)}},
      {"\tUp\t=\tW, Keypad 8 \t\nname=\nlast = one",
       {Setting(1, "Up", "W, Keypad 8"), Setting(2, "name", ""), Setting(3, "last", "one")}},
      // A ';' after a space starts a comment, also before the '='; one in a
      // word or just after the '=' is kept.
      {"aspect = 4:3 ; mine\nUp =;x\nUp = a;b\nsome ;name = 5\n= 3\nkey = a = b\n",
       {Setting(1, "aspect", "4:3"), Setting(2, "Up", ";x"), Setting(3, "Up", "a;b"),
        Other(Kind::kNotIni, 4, "some ;name = 5"), Setting(5, "", "3"),
        Setting(6, "key", "a = b")}},
      {"  # said\n;said\n [ keys ] and more\n[open\nwidth: 800\n",
       {Other(Kind::kBlank, 1), Other(Kind::kBlank, 2), Section(3, "keys"),
        Other(Kind::kNotIni, 4, "[open"), Other(Kind::kNotIni, 5, "width: 800")}},
      // The mark is skipped at the start of the file only.
      {"\xEF\xBB\xBF[a]\n\xEF\xBB\xBF[b]\n",
       {Section(1, "a"), Other(Kind::kNotIni, 2, "\xEF\xBB\xBF[b]")}},
      {"x = " + std::string(kMaxIniLine - 4, '1') + "\nx = " + std::string(kMaxIniLine - 3, '1') +
           "\nx = 1\0002\ny = 2"s,
       {Setting(1, "x", std::string(kMaxIniLine - 4, '1')), Other(Kind::kTooLong, 2),
        Other(Kind::kTooLong, 3), Setting(4, "y", "2")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(ReadIniLines(c.text), c.lines);
  }
}

}  // namespace
}  // namespace zwerk::settings
