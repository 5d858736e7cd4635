// The real window under a virtual X server shows what the headless host shows.
#include "tests/replay/real_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

TEST_F(RealWindow, MainMenuLooksAsTheHeadlessHostShowsIt) {
  Background window(game, {"--data", s.base().string(), "--save-dir", s.game().string()}, s.base(),
                    s.dir.path() / "game.log");
  const std::string id = FindGameWindow(tools, window);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("game.log");

  ExpectWindowShowsTheHeadlessFrame(tools, id, s, ScriptsDir() / "main-menu.keys");
  EXPECT_TRUE(window.Running()) << s.dir.Read("game.log");
  // The game's own icon: 64 by 64, as the desktop reads it.
  const RunResult icon = RunProgram(tools.path.at("xprop"), {"-id", id, "_NET_WM_ICON"});
  EXPECT_NE(icon.out.find("Icon (64 x 64)"), std::string::npos) << icon.out.substr(0, 80);

  window.Stop();
}

// The window's own keys: none of them reaches the game. Screenshots go to
// the desktop's pictures folder, as its user-dirs.dirs names it.
TEST_F(RealWindow, PrintScreenAndF12SaveTheFrameAndTheWindowsKeysNeverReachTheGame) {
  ::unsetenv("XDG_PICTURES_DIR");
  const fs::path home = s.dir.path() / "home", pictures = home / "Bilder" / "zwerk-day";
  const ScopedVariable user("HOME", home.c_str());
  fs::create_directories(s.dir.path() / "config");
  s.dir.Write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  const fs::path saves = s.dir.path() / "saves";
  Background window(game, {"--data", s.base().string(), "--save-dir", saves.string()}, s.base(),
                    s.dir.path() / "game.log");
  const std::string id = FindGameWindow(tools, window);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("game.log");

  PlayScriptInWindow(tools, ScriptsDir() / "select.keys", s.keys);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  // On the select screen Enter would choose: these must not.
  for (const char* key : {"alt+Return", "alt+Return", "F11", "F11", "Print", "F12"}) {
    // The two screenshots a second apart, so that each has a name of its own.
    if (std::string_view(key) == "F12")
      std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    RunProgram(tools.path.at("xdotool"), {"key", key});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  std::vector<fs::path> shots;
  for (int i = 0; i < 50 && shots.size() < 4; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shots.clear();
    if (fs::is_directory(pictures))
      for (const auto& entry : fs::directory_iterator(pictures)) shots.push_back(entry.path());
  }
  std::sort(shots.begin(), shots.end());
  ASSERT_EQ(shots.size(), 4u) << "twice a 320x200 picture and its 4:3 copy: "
                              << s.dir.Read("game.log");
  EXPECT_NE(s.dir.Read("game.log").find(shots[0].string()), std::string::npos)
      << "the path is told on stderr";
  // And in the window's title, both files of the last one, for a few seconds.
  const std::string title = RunProgram(tools.path.at("xdotool"), {"getwindowname", id}).out;
  std::vector<fs::path> plain;
  for (const fs::path& shot : shots)
    if (!shot.stem().string().ends_with("-4x3")) plain.push_back(shot);
  ASSERT_EQ(plain.size(), 2u);
  const std::string last = plain.back().stem().string();
  EXPECT_EQ(title, "Zwerk Day - saved " + last + ".png and " + last + "-4x3.png\n");
  // Then what the select screen waits for again.
  std::string later;
  for (int i = 0; i < 100 && later != kKeyWaitTitle; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    later = RunProgram(tools.path.at("xdotool"), {"getwindowname", id}).out;
  }
  EXPECT_EQ(later, kKeyWaitTitle) << "the title's notice ends";
  EXPECT_TRUE(window.Running()) << s.dir.Read("game.log");
  window.Stop();

  const fs::path reference = s.dir.path() / "headless.png";
  const RunResult headless = s.Run(s.keys.last() + 1500, {"--final-shot", reference.string()});
  EXPECT_EQ(headless.status, 3) << headless.err;
  for (const fs::path& shot : shots)
    EXPECT_EQ(DifferingPixels(tools, shot, reference, s.dir.path()), 0) << shot;
}

// Resized to a shape of its own, the window keeps the picture 4:3 and centred.
TEST_F(RealWindow, AResizedWindowKeepsThePicture4To3AndCentred) {
  Background window(game, {"--data", s.base().string(), "--save-dir", s.game().string()}, s.base(),
                    s.dir.path() / "game.log");
  const std::string id = FindGameWindow(tools, window);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("game.log");
  PlayScriptInWindow(tools, ScriptsDir() / "main-menu.keys", s.keys);
  constexpr int kW = 1000, kH = 700;  // the 4:3 picture: 933x700 from x 33
  RunProgram(tools.path.at("xdotool"), {"windowsize", id, std::to_string(kW), std::to_string(kH)});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const fs::path shot = s.dir.path() / "window.png";
  RunProgram(tools.path.at("import"), {"-window", id, shot.string()});
  window.Stop();

  const fs::path reference = s.dir.path() / "headless.png";
  s.Run(s.keys.last() + 1500, {"--final-shot", reference.string()});
  const fs::path& convert = tools.path.at("convert");
  RunProgram(convert, {shot.string(), "-depth", "8", "rgb:" + (s.dir.path() / "w.rgb").string()});
  RunProgram(convert,
             {reference.string(), "-depth", "8", "rgb:" + (s.dir.path() / "h.rgb").string()});
  const std::string seen = s.dir.Read("w.rgb"), frame = s.dir.Read("h.rgb");
  ASSERT_EQ(seen.size(), std::size_t{kW} * kH * 3) << "the window was not resized";
  ASSERT_EQ(frame.size(), 320u * 200 * 3);
  const int left = 33, width = 933;
  int border = 0, wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x : {0, left - 1, left + width, kW - 1})
      if (seen.compare(static_cast<std::size_t>((y * kW + x) * 3), 3, std::string(3, '\0')) != 0)
        ++border;
  for (int fy = 0; fy < 200; ++fy)
    for (int fx = 0; fx < 320; ++fx) {
      // The middle of the frame pixel's place in the picture.
      const int x = left + (2 * fx + 1) * width / 640, y = (2 * fy + 1) * kH / 400;
      if (seen.compare(static_cast<std::size_t>((y * kW + x) * 3), 3, frame,
                       static_cast<std::size_t>((fy * 320 + fx) * 3), 3) != 0)
        ++wrong;
    }
  EXPECT_EQ(border, 0) << "pixels beside the picture that are not black";
  EXPECT_EQ(wrong, 0) << "frame pixels shown in another colour";
}

}  // namespace
}  // namespace zwerk::test::replay
