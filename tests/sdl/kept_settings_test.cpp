// The window's settings from the command line and the settings file, and
// what the window writes back when it closes.
#include "host/sdl/kept_settings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "device/key_string.h"
#include "tests/support/test_support.h"

namespace zwerk::sdl {
namespace {

namespace fs = std::filesystem;

// Runs KeptWindowSettings on settings files in a temporary folder, alone and combined with
// command-line options. In the first test the steps depend on each other: one file is loaded,
// loaded again under options, rewritten through the returned keepPlace, and read back with
// LoadSettings. The second test covers an empty path, a file holding only a size, and a path with
// no file behind it.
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
  EXPECT_EQ(w.aspect, host::Aspect::kSquare);
  EXPECT_EQ(w.fill, host::Fill::kWholeFactors);
  EXPECT_TRUE(w.fullscreen);
  // Neither the options nor the file gives a scale, so it stays 0 and the size comes from `saved`.
  EXPECT_EQ(w.scale, 0);
  EXPECT_EQ(w.saved, (host::Rect{10, 20, 800, 600}));
  EXPECT_FALSE(w.pauseWhenAway);
  EXPECT_EQ(w.keys, (std::vector<settings::Binding>{{"Up", keys::kUp, "W"}}));
  EXPECT_EQ(w.buttons, (std::vector<settings::Binding>{{"Space", keys::kSpace, "leftshoulder"}}));

  // The command line wins, and its choices are kept for the next start,
  // with the window's last place; the scale is not (the size says it).
  const launch::WindowOptions asked{false, 2, launch::PixelAspect::kFourThree,
                                    launch::Scaling::kFill};
  const WindowSettings c = KeptWindowSettings(asked, file, warnings);
  EXPECT_EQ(c.aspect, host::Aspect::kFourThree);
  EXPECT_EQ(c.fill, host::Fill::kLargest);
  // An option given as false must differ from one not given: here it beats the file's "yes", while
  // the empty options above let that "yes" through.
  EXPECT_FALSE(c.fullscreen);
  EXPECT_EQ(c.scale, 2);
  ASSERT_TRUE(c.keepPlace);
  // The second argument is the fullscreen state at closing. It replaces the false asked for at the
  // start, hence the true in `want.window`.
  c.keepPlace({30, 40, 640, 480}, true);
  const settings::Loaded kept = settings::LoadSettings(file);
  EXPECT_TRUE(kept.warnings.empty());
  settings::Settings want;
  want.x = 30;
  want.y = 40;
  want.width = 640;
  want.height = 480;
  want.window = {true, std::nullopt, launch::PixelAspect::kFourThree, launch::Scaling::kFill};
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
  EXPECT_EQ(none.aspect, host::Aspect::kFourThree);
  EXPECT_EQ(none.fill, host::Fill::kLargest);
  EXPECT_FALSE(none.saved);
  EXPECT_TRUE(none.pauseWhenAway);

  // A size without a place: opened centred, as no place fits.
  dir.Write("s.ini", "[window]\nwidth = 640\nheight = 480\n");
  const WindowSettings sized = KeptWindowSettings({}, dir.path() / "s.ini", warnings);
  ASSERT_TRUE(sized.saved);
  // Centred in the usable area: (1920 - 640) / 2 = 640 and (1080 - 480) / 2 = 300.
  EXPECT_EQ(host::PlanWindow({0, 0, 1920, 1080}, {}, host::Aspect::kFourThree, 0, sized.saved),
            (host::WindowPlan{{640, 300, 640, 480}, false}));
  const WindowSettings missing = KeptWindowSettings({}, dir.path() / "missing.ini", warnings);
  EXPECT_TRUE(missing.keepPlace) << "written at the first close";
  // All three loads share this stream, so a missing file or path warns no more than a size without
  // a place.
  EXPECT_EQ(warnings.str(), "");
}

}  // namespace
}  // namespace zwerk::sdl
