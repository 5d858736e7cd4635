// The settings file: each line read into its field or warned about, written
// and read back the same, and the command line winning over it.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "device/key_string.h"
#include "tests/support/test_support.h"

namespace zwerk::settings {
namespace {

namespace fs = std::filesystem;

TEST(Settings, EachLineLandsInItsFieldOrGivesOneWarningAndItsDefault) {
  struct Case {
    std::string text;
    // Run on a default-constructed Settings, so a case names just the fields its text changes, and
    // the fields it leaves alone are held to their defaults too.
    std::function<void(Settings&)> expect;  // from the defaults
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"", [](Settings&) {}, {}},
      {"[window]\nx = 10\ny = -20\nwidth = 1412\nheight = 1059\n",
       [](Settings& s) {
         s.x = 10;
         s.y = -20;
         s.width = 1412;
         s.height = 1059;
       },
       {}},
      {"[Window]\nFullscreen = yes\naspect = square\nscaling = whole\npause_when_away = no\n"
       "maximised = yes\n",
       [](Settings& s) {
         // The text spells [Window] and Fullscreen with capitals, so this case also holds section
         // and setting names to matching whatever their case.
         s.maximised = true;
         s.window.fullscreen = true;
         s.window.aspect = settings::Aspect::kSquare;
         s.window.scaling = settings::Scaling::kWholeFactors;
         s.pauseWhenAway = false;
       },
       {}},
      {"# a comment\n; another\n\n[window]\nfullscreen = off ; said so\n",
       [](Settings& s) { s.window.fullscreen = false; },
       {}},
      // Bad values: the default stays, the next good line still counts.
      {"[window]\nwidth = wide\nheight = 100\nx = 1e3\naspect = 16:9\ny = 5\n",
       [](Settings& s) { s.y = 5; },
       {"line 2: width wants a whole number from 320 to 16384, not \"wide\"; the default is used",
        "line 3: height wants a whole number from 200 to 16384, not \"100\"; the default is used",
        "line 4: x wants a whole number from -100000 to 100000, not \"1e3\"; the default is used",
        "line 5: aspect wants 4:3 or square, not \"16:9\"; the default is used"}},
      {"[window]\nfullscreen = maybe\nscaling=\n",
       [](Settings&) {},
       {"line 2: fullscreen wants yes or no, not \"maybe\"; the default is used",
        "line 3: scaling wants fill or whole, not \"\"; the default is used"}},
      // Unknown names, sections and lines that are not settings at all.
      {"width = 800\n[window]\ncolour = red\n[sound]\nvolume = 3\njust words\n[broken\n",
       [](Settings&) {},
       {"line 1: \"width\" in [], a section the game does not have; ignored",
        "line 3: no setting \"colour\" in [window]; ignored",
        "line 5: \"volume\" in [sound], a section the game does not have; ignored",
        "line 6: \"just words\" is neither NAME = VALUE nor a [section]; ignored",
        "line 7: \"[broken\" is neither NAME = VALUE nor a [section]; ignored"}},
      {"[window]\nx = " + std::string(300, '1') + "\ny = 7",
       [](Settings& s) { s.y = 7; },
       {"line 2: too long or not text; ignored"}},
      // Other keys and buttons, by name, several to a key.
      {"[keys]\nUp = W, Keypad 8\nspace=P\nJump = J\n[controller]\nSpace = leftshoulder\n",
       [](Settings& s) {
         // One line with two names gives two entries under the same key, "space" comes back in the
         // game's spelling "Space", and the unknown Jump adds a warning but no entry.
         s.keys = {
             {"Up", keys::kUp, "W"}, {"Up", keys::kUp, "Keypad 8"}, {"Space", keys::kSpace, "P"}};
         s.controller = {{"Space", keys::kSpace, "leftshoulder"}};
       },
       {"line 4: [keys] names the game's keys Up Down Left Right Enter Esc Space Y, not "
        "\"Jump\"; ignored"}},
      {"\xEF\xBB\xBF[window]\nfullscreen = yes\n[keys]\nEsc = " + std::string(65, 'q') + ", Q\n",
       [](Settings& s) {
         // The section is found only if the three-byte mark before "[window]" is skipped;
         // otherwise the header would not be read and fullscreen would have no section.
         s.window.fullscreen = true;
         // A bad name costs only itself: the 65 characters are dropped with a warning, while Q
         // after the comma on the same line is still taken.
         s.keys = {{"Esc", keys::kEsc, "Q"}};
       },
       {"line 4: [keys] Esc: no key or button has a name of 65 characters; ignored"}},
      // Names that would not read back the same, or that are given already.
      {"[keys]\nUp =; left\nSpace = #, x\nDown = w\nLeft = X\n",
       [](Settings& s) {
         // Down precedes Space although its line comes later, so entries follow the game's key
         // order and not the file's. Left gets nothing: "X" matches the "x" Space already has,
         // case aside, and the earlier line keeps it. The ';' straight after "Up =" belongs to the
         // value, so it reaches the name check, which refuses it.
         s.keys = {{"Down", keys::kDown, "w"},
                   {"Space", keys::kSpace, "#"},
                   {"Space", keys::kSpace, "x"}};
       },
       {"line 2: [keys] Up: \"; left\" would read as a comment; ignored",
        "line 5: [keys] Left: \"X\" is Space already; ignored"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    Settings expected;
    c.expect(expected);
    const Loaded got = ParseSettings(c.text);
    EXPECT_EQ(got.settings, expected);
    // Comparing the whole lists fixes the wording, the number and the order of the warnings, so a
    // changed message has to be changed here as well.
    EXPECT_EQ(got.warnings, c.warnings);
  }
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
  Settings s;
  s.x = -5;
  s.y = 30;
  s.width = 932;
  s.height = 699;
  s.maximised = false;
  // The second member stays unset and has to come back unset for the comparison below to hold.
  s.window = {true, std::nullopt, settings::Aspect::kSquare, settings::Scaling::kWholeFactors};
  s.pauseWhenAway = false;
  // The two Up entries stand on either side of Esc on purpose: a list already grouped could not
  // show that writing regroups it.
  s.keys = {{"Up", keys::kUp, "W"}, {"Esc", keys::kEsc, "Q"}, {"Up", keys::kUp, "Keypad 8"}};
  s.controller = {{"Y", "Y", "back"}};
  const Loaded back = ParseSettings(FormatSettings(s));
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(back.warnings.empty()) << back.warnings.front();
  // Written grouped by the game's key, in its order.
  Settings grouped = s;
  // Indices 0, 2, 1 give Up W, Up Keypad 8, Esc Q: grouping keeps the order of names within one
  // key.
  grouped.keys = {s.keys[0], s.keys[2], s.keys[1]};
  EXPECT_EQ(back.settings, grouped);
  // Whatever is written for a default must parse without a warning and leave an unset field unset.
  const Loaded defaults = ParseSettings(FormatSettings({}));
  EXPECT_TRUE(defaults.warnings.empty());
  EXPECT_EQ(defaults.settings, Settings{});
}

TEST(Settings, TheFileIsWrittenWholeAndAMissingOrBadOneGivesTheDefaults) {
  test::TempDir dir;
  // Neither "config" nor "zwerk-day" exists in the fresh folder, so the load meets a missing path
  // and the save must make both levels.
  const fs::path file = dir.path() / "config" / "zwerk-day" / "settings.ini";
  const Loaded none = LoadSettings(file);
  EXPECT_EQ(none.settings, Settings{});
  EXPECT_TRUE(none.warnings.empty()) << "no file yet is no fault";

  Settings s;
  s.width = 640;
  s.height = 480;
  // An empty result means the save succeeded; a value, as for the folder further down, means it
  // failed.
  EXPECT_EQ(SaveSettings(file, s), std::nullopt) << "the folder is made";
  EXPECT_EQ(LoadSettings(file).settings, s);
  EXPECT_EQ(dir.Read("config/zwerk-day/settings.ini"), FormatSettings(s));
  int others = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    others += entry.path() != file;
  EXPECT_EQ(others, 0) << "no temporary file left beside it";

  // The saved file has to go first, or no folder could be made under its name.
  fs::remove(file);
  fs::create_directory(file);
  const Loaded folder = LoadSettings(file);
  EXPECT_EQ(folder.settings, Settings{});
  ASSERT_EQ(folder.warnings.size(), 1u);
  EXPECT_NE(folder.warnings[0].find("defaults"), std::string::npos) << folder.warnings[0];
  EXPECT_NE(SaveSettings(file, s), std::nullopt) << "a folder in its place cannot be replaced";

  const fs::path big = dir.path() / "big.ini";
  // A short line of '#' is a comment and gives no warning, so the one warning expected here can
  // come only from the length.
  dir.Write("big.ini", std::string(70'000, '#'));
  EXPECT_EQ(LoadSettings(big).warnings.size(), 1u);
}

TEST(Settings, TheCommandLineWinsOverTheFile) {
  Settings file;
  file.window = {true, std::nullopt, settings::Aspect::kSquare, settings::Scaling::kWholeFactors};
  const settings::WindowOptions none;
  EXPECT_EQ(Merged(none, file), file.window);
  // Each member differs from the file's, so one taken from the wrong side would show. The false
  // matters most: it is an answer given, not an absent one, and must beat the file's true.
  const settings::WindowOptions asked{false, 3, settings::Aspect::kFourThree,
                                      settings::Scaling::kFill};
  EXPECT_EQ(Merged(asked, file), asked);
  EXPECT_EQ(Merged(asked, {}), asked);
}

}  // namespace
}  // namespace zwerk::settings
