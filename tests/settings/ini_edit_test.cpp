// Values set in a file a player wrote: only their lines change, and what
// is added goes where a reader of the file would look for it.
#include "settings/ini_edit.h"

#include <gtest/gtest.h>

namespace zwerk::settings {
namespace {

TEST(IniEdit, OnlyTheLinesOfTheValuesChangeAndMissingOnesJoinTheirSection) {
  struct Case {
    std::string text;
    std::vector<IniValue> values;
    std::string want;
  };
  const std::string longComment = "x = 1 ;" + std::string(193, 'c');  // 200: as long as read
  const Case cases[] = {
      // The name's spelling, the spaces, the comment and the line end stay.
      {"# mine\r\n[Window]\r\n  Width=800   ; as I like it\r\nHEIGHT = 600\r\n",
       {{"width", "1024"}, {"height", "768"}},
       "# mine\r\n[Window]\r\n  Width=1024   ; as I like it\r\nHEIGHT = 768\r\n"},
      // A value the section lacks goes after its last line, before what follows.
      {"[window]\nx = 1\n\n[keys]\nUp = W\n[sound]\nvolume = 3\n",
       {{"y", "5"}, {"x", "2"}},
       "[window]\nx = 2\ny = 5\n\n[keys]\nUp = W\n[sound]\nvolume = 3\n"},
      // Of a section written twice, its last part; the same name elsewhere
      // is another setting.
      {"[window]\nx = 1\n[keys]\nx = 1\n[WINDOW]\nfullscreen = no",
       {{"y", "9"}},
       "[window]\nx = 1\n[keys]\nx = 1\n[WINDOW]\nfullscreen = no\ny = 9\n"},
      // No such section: added at the end, a line end given first.
      {"# notes\n[sound]\nvolume = 3",
       {{"width", "640"}},
       "# notes\n[sound]\nvolume = 3\n\n[window]\nwidth = 640\n"},
      {"", {{"width", "640"}}, "[window]\nwidth = 640\n"},
      // Faulty lines stay as written; a bad value of its own is mended.
      {"[window]\nwidth = huge\nUpp = W\nno setting here\n[keys]\nLeft = NoSuchKey\n",
       {{"width", "640"}, {"scaling", "whole"}},
       "[window]\nwidth = 640\nUpp = W\nno setting here\nscaling = whole\n[keys]\n"
       "Left = NoSuchKey\n"},
      {"[window]\nscaling=\naspect = ;none\n",
       {{"scaling", "whole"}, {"aspect", "square"}},
       "[window]\nscaling= whole\naspect = square ;none\n"},
      // A line that would grow past what is read stays; the value after it wins.
      {"[window]\n" + longComment + "\n[keys]\n",
       {{"x", "-100000"}},
       "[window]\n" + longComment + "\nx = -100000\n[keys]\n"},
      // Also after an earlier line of the same name that could be set: the
      // last line is the one read.
      {"[window]\nx = 1\n" + longComment + "\n",
       {{"x", "-100000"}},
       "[window]\nx = -100000\n" + longComment + "\nx = -100000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WithValues(c.text, "window", c.values), c.want);
  }
}

}  // namespace
}  // namespace zwerk::settings
