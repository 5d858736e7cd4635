// The window's settings from the command line and the settings file, and
// what the window writes back when it closes.
#include "host/sdl/kept_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "device/key_string.h"
#include "tests/support/file_faults.h"
#include "tests/support/test_support.h"

namespace zwerk::sdl {
namespace {

namespace fs = std::filesystem;

TEST(KeptSettings, TheFileGivesTheWindowItsPlaceShapeKeysAndPause) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "zwerk-day");
  const fs::path file = dir.path() / "zwerk-day" / "settings.ini";
  dir.Write("zwerk-day/settings.ini",
            "[window]\nx = 10\ny = 20\nwidth = 800\nheight = 600\nfullscreen = yes\n"
            "aspect = square\nscaling = whole\npause_when_away = no\nwho = me\n"
            "[keys]\nUp = W\n[controller]\nSpace = leftshoulder\n");
  std::ostringstream warnings;
  const WindowSettings w = KeptWindowSettings({}, file, warnings);
  EXPECT_EQ(warnings.str(),
            "zwerk-day: " + file.string() + ": line 10: no setting \"who\" in [window]; ignored\n");
  EXPECT_EQ(w.aspect, settings::Aspect::kSquare);
  EXPECT_EQ(w.scaling, settings::Scaling::kWholeFactors);
  EXPECT_TRUE(w.fullscreen);
  EXPECT_EQ(w.scale, 0);
  EXPECT_EQ(w.saved, (host::Rect{10, 20, 800, 600}));
  EXPECT_FALSE(w.pauseWhenAway);
  EXPECT_EQ(w.keys, (std::vector<settings::Binding>{{"Up", keys::kUp, "W"}}));
  EXPECT_EQ(w.buttons, (std::vector<settings::Binding>{{"Space", keys::kSpace, "leftshoulder"}}));

  // The command line wins, and its choices are kept for the next start,
  // with the window's last place; the scale is not (the size says it).
  const settings::WindowOptions asked{false, 2, settings::Aspect::kFourThree,
                                      settings::Scaling::kFill};
  const WindowSettings c = KeptWindowSettings(asked, file, warnings);
  EXPECT_EQ(c.aspect, settings::Aspect::kFourThree);
  EXPECT_EQ(c.scaling, settings::Scaling::kFill);
  EXPECT_FALSE(c.fullscreen);
  EXPECT_EQ(c.scale, 2);
  ASSERT_TRUE(c.keepPlace);
  c.keepPlace({30, 40, 640, 480}, true, false);
  const settings::Loaded kept = settings::LoadSettings(file);
  EXPECT_EQ(kept.warnings,
            std::vector<std::string>{"line 10: no setting \"who\" in [window]; ignored"})
      << "the player's own line stays where it was";
  settings::Settings want;
  want.x = 30;
  want.y = 40;
  want.width = 640;
  want.height = 480;
  want.window = {true, std::nullopt, settings::Aspect::kFourThree, settings::Scaling::kFill};
  want.pauseWhenAway = false;
  want.keys = {{"Up", keys::kUp, "W"}};
  want.controller = {{"Space", keys::kSpace, "leftshoulder"}};
  EXPECT_EQ(kept.settings, want);
}

TEST(KeptSettings, WithoutAFileTheDefaultsAndNothingKept) {
  test::TempDir dir;
  std::ostringstream warnings;
  const WindowSettings none = KeptWindowSettings({}, {}, warnings);
  EXPECT_FALSE(none.keepPlace) << "no home: nowhere to keep them";
  EXPECT_EQ(none.aspect, settings::Aspect::kFourThree);
  EXPECT_EQ(none.scaling, settings::Scaling::kFill);
  EXPECT_FALSE(none.saved);
  EXPECT_TRUE(none.pauseWhenAway);

  // A size without a place: opened centred, as no place fits.
  dir.Write("s.ini", "[window]\nwidth = 640\nheight = 480\n");
  const WindowSettings sized = KeptWindowSettings({}, dir.path() / "s.ini", warnings);
  ASSERT_TRUE(sized.saved);
  EXPECT_EQ(host::PlanWindow({0, 0, 1920, 1080}, {}, settings::Aspect::kFourThree, 0, sized.saved),
            (host::WindowPlan{{640, 300, 640, 480}, false}));
  const WindowSettings missing = KeptWindowSettings({}, dir.path() / "missing.ini", warnings);
  EXPECT_TRUE(missing.keepPlace) << "written at the first close";
  EXPECT_EQ(warnings.str(), "");
}

// At the close only the values the window changed are written, into the
// file as it is then: what the player edited while the game ran, comments,
// sections the game does not have and faulty lines all stay.
TEST(KeptSettings, TheCloseChangesOnlyWhatTheWindowChangedInTheFileAsItIsNow) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "zwerk-day");
  const fs::path file = dir.path() / "zwerk-day" / "settings.ini";
  dir.Write("zwerk-day/settings.ini",
            "# my settings\n[window]\nx = 10\ny = 20\nwidth = 800\nheight = 600\n"
            "scaling = fill\n[keys]\nUp = W\n");
  std::ostringstream warnings;
  const WindowSettings w = KeptWindowSettings({}, file, warnings);
  ASSERT_EQ(warnings.str(), "");
  // Edited by hand while the game runs.
  const std::string edited =
      "# my settings\r\n[window]\r\nx = 10 ; keep it left\r\ny = 20\r\nwidth = 800\r\n"
      "height = 600\r\nscaling = whole\r\n[sound]\r\nvolume = 3\r\n[keys]\r\nUp = W\r\n"
      "Upp = W\r\nLeft = NoSuchKey\r\n";
  dir.Write("zwerk-day/settings.ini", edited);
  w.keepPlace({30, 20, 800, 600}, false, false);
  EXPECT_EQ(warnings.str(), "");
  std::string want = edited;
  want.replace(want.find("x = 10"), 6, "x = 30");
  EXPECT_EQ(dir.Read("zwerk-day/settings.ini"), want)
      << "the window moved: its x alone changes; the scaling the player changed stays";

  // A window left as it came changes nothing: the file is not even written.
  const auto past = fs::last_write_time(file) - std::chrono::hours(1);
  fs::last_write_time(file, past);
  const WindowSettings again = KeptWindowSettings({}, file, warnings);
  again.keepPlace({30, 20, 800, 600}, false, false);
  EXPECT_EQ(fs::last_write_time(file), past);
  EXPECT_EQ(dir.Read("zwerk-day/settings.ini"), want);

  // The command line's choices are the window's: kept, in their lines.
  const WindowSettings asked = KeptWindowSettings(
      {true, std::nullopt, settings::Aspect::kSquare, settings::Scaling::kFill}, file, warnings);
  asked.keepPlace({30, 20, 800, 600}, true, false);
  want.replace(want.find("scaling = whole"), 15, "scaling = fill");
  want.replace(want.find("[sound]"), 0, "fullscreen = yes\r\naspect = square\r\n");
  EXPECT_EQ(dir.Read("zwerk-day/settings.ini"), want);
  const std::string told = warnings.str();
  EXPECT_NE(told.find("line 12: [keys] names the game's keys"), std::string::npos) << told;
}

// Another program saving the file while the close writes it (an editor the
// player saves in at that moment): the close makes its lines again from
// what that program wrote, which stays.
TEST(KeptSettings, AnEditSavedDuringTheCloseStaysWithTheWindowsPlace) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "zwerk-day");
  const fs::path file = dir.path() / "zwerk-day" / "settings.ini";
  dir.Write("zwerk-day/settings.ini", "[window]\nx = 10\ny = 20\nwidth = 800\nheight = 600\n");
  std::ostringstream warnings;
  const WindowSettings w = KeptWindowSettings({}, file, warnings);
  const std::string edited =
      "[window]\nx = 10\ny = 20\nwidth = 800\nheight = 600\n[keys]\nUp = W\n";
  {
    test::FileFaults faults;
    faults.BeforeFlushes([&] { dir.Write("zwerk-day/settings.ini", edited); });
    w.keepPlace({30, 20, 800, 600}, false, false);
  }
  EXPECT_EQ(warnings.str(), "");
  std::string want = edited;
  want.replace(want.find("x = 10"), 6, "x = 30");
  EXPECT_EQ(dir.Read("zwerk-day/settings.ini"), want);

  // A file first made by another program while the close makes it.
  fs::remove(file);
  const WindowSettings fresh = KeptWindowSettings({}, file, warnings);
  {
    test::FileFaults faults;
    faults.BeforeFlushes([&] { dir.Write("zwerk-day/settings.ini", "[keys]\nUp = W\n"); });
    fresh.keepPlace({5, 6, 640, 480}, false, false);
  }
  const std::string made = dir.Read("zwerk-day/settings.ini");
  EXPECT_NE(made.find("Up = W"), std::string::npos) << made;
  EXPECT_NE(made.find("x = 5\n"), std::string::npos) << made;
  EXPECT_EQ(warnings.str(), "");
}

// A file of noise warns of its first lines and counts the rest; no byte of
// it reaches the terminal that could drive it or is not text.
TEST(KeptSettings, WarningsAreCappedAndEscaped) {
  test::TempDir dir;
  std::string noise;
  for (int i = 0; i < 30; ++i)
    noise +=
        "caf\xE9 \x1B]0;owned\x07 \xC3\xA9t\xC3\xA9 \x9B"
        "2J\n";
  dir.Write("s.ini", noise);
  std::ostringstream warnings;
  KeptWindowSettings({}, dir.path() / "s.ini", warnings);
  std::vector<std::string> lines;
  std::istringstream told(warnings.str());
  for (std::string line; std::getline(told, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 9u) << warnings.str();
  const std::string lead = "zwerk-day: " + (dir.path() / "s.ini").string() + ": ";
  EXPECT_EQ(lines[0], lead +
                          "line 1: \"caf? ?]0;owned? \xC3\xA9t\xC3\xA9 ?2J\" is neither NAME = "
                          "VALUE nor a [section]; ignored")
      << "broken UTF-8 and controls alike become '?', good UTF-8 stays";
  EXPECT_EQ(lines[8], lead + "and 22 more warnings");
}

}  // namespace
}  // namespace zwerk::sdl
