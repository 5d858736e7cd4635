// The window on a Wayland desktop with a doubled output: weston inside its
// own Xvfb, the game on SDL's Wayland driver, its picture read from the X
// screen that shows weston's output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "host/scaling.h"
#include "tests/replay/real_window.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Weston's output in the desktop's units, each two real pixels.
constexpr int kOutputW = 1000, kOutputH = 700, kScale = 2;
constexpr int kScreenW = kOutputW * kScale, kScreenH = kOutputH * kScale;

// What the X screen shows, as RGB bytes.
struct Screen {
  int w = 0, h = 0;
  std::string rgb;
  std::string At(int x, int y) const {
    return rgb.substr(static_cast<std::size_t>((y * w + x) * 3), 3);
  }
};

// The 320x200 frame of a headless screenshot, as RGB bytes.
std::string FrameRgb(const XTools& tools, const fs::path& png, const fs::path& raw) {
  RunProgram(tools.path.at("convert"), {png.string(), "-depth", "8", "rgb:" + raw.string()});
  return ReadFile(raw);
}

std::string FramePixel(const std::string& frame, int fx, int fy) {
  return frame.substr(static_cast<std::size_t>((fy * 320 + fx) * 3), 3);
}

// How many frame pixels `place` on the screen shows in another colour, read
// at the middle of each one's place (sharp scaling keeps those exact).
int WrongMiddles(const Screen& screen, const host::Rect& place, const std::string& frame,
                 int step = 1) {
  int wrong = 0;
  for (int fy = 0; fy < 200; fy += step)
    for (int fx = 0; fx < 320; fx += step) {
      const int x = place.x + (2 * fx + 1) * place.w / 640;
      const int y = place.y + (2 * fy + 1) * place.h / 400;
      if (x < 0 || y < 0 || x >= screen.w || y >= screen.h ||
          screen.At(x, y) != FramePixel(frame, fx, fy))
        ++wrong;
    }
  return wrong;
}

// How many frame pixels of every `step`-th row and column are not a block
// of their own colour, by its first and last screen pixel, in a picture of
// whole factors at `place`.
int WrongBlocks(const Screen& screen, const host::Rect& place, const std::string& frame, int step) {
  const int fx = place.w / 320, fy = place.h / 200;
  int wrong = 0;
  for (int y = 0; y < 200; y += step)
    for (int x = 0; x < 320; x += step) {
      const std::string want = FramePixel(frame, x, y);
      if (screen.At(place.x + x * fx, place.y + y * fy) != want ||
          screen.At(place.x + x * fx + fx - 1, place.y + y * fy + fy - 1) != want)
        ++wrong;
    }
  return wrong;
}

// Where on the screen a `w` by `h` picture of `frame` in whole factors is
// (weston places a new window where it likes), found on every ninth frame pixel.
std::optional<host::Rect> FindPicture(const Screen& screen, const std::string& frame, int w,
                                      int h) {
  for (int y = 0; y + h <= screen.h; ++y)
    for (int x = 0; x + w <= screen.w; ++x) {
      const host::Rect place{x, y, w, h};
      // The frame's corner first: most places are done with at once.
      if (screen.At(x, y) != FramePixel(frame, 0, 0)) continue;
      if (WrongBlocks(screen, place, frame, 9) == 0) return place;
    }
  return std::nullopt;
}

// The title bar SDL has libdecor draw: the row through its middle, by its
// colours when the window is active and when it is not; what share of that
// row is each. Both at once is a bar drawn in part.
struct TitleBarRow {
  int y = -1;
  int active = 0, inactive = 0;
};

TitleBarRow FindTitleBar(const Screen& screen) {
  const std::string active("\x08\x07\x06", 3), inactive("\x30\x30\x30", 3);
  for (int y = 0; y < screen.h / 4; ++y) {
    TitleBarRow row{y};
    for (int x = 0; x < screen.w; ++x) {
      const std::string c = screen.At(x, y);
      row.active += c == active;
      row.inactive += c == inactive;
    }
    // Most of a window's width: a bar, not the text's or a button's pixels.
    if (row.active + row.inactive > screen.w / 3) return row;
  }
  return {};
}

class WaylandWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tools.missing.empty()) GTEST_SKIP() << "the Wayland test needs " << tools.missing;
    weston = FindOnPath("weston");
    if (weston.empty()) GTEST_SKIP() << "the Wayland test needs weston (Debian's weston package)";
    game = BuildDir() / "zwerk-day";
    if (!fs::exists(game)) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";
    display = std::make_unique<VirtualDisplay>(
        tools.path.at("Xvfb"), s.dir.path(),
        std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24");
    if (!display->running()) GTEST_SKIP() << "no X server could be started: " << display->log();

    // Wayland's sockets live in the session's own folder, which only its
    // owner may enter.
    const fs::path runtime = s.dir.path() / "run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const std::string socket = "zwerk-" + std::to_string(::getpid());
    runtimeDir = std::make_unique<ScopedVariable>("XDG_RUNTIME_DIR", runtime.c_str());
    waylandDisplay = std::make_unique<ScopedVariable>("WAYLAND_DISPLAY", socket.c_str());
    driver = std::make_unique<ScopedVariable>("SDL_VIDEODRIVER", "wayland");
    // The test's own settings and pictures, never the player's.
    config = std::make_unique<ScopedVariable>("XDG_CONFIG_HOME", (s.dir.path() / "config").c_str());
    pictures = std::make_unique<ScopedVariable>("XDG_PICTURES_DIR", pictureDir().c_str());
    // A plain background to tell the game's window from, and nothing that
    // fades or dims the screen while the test looks.
    s.dir.Write("weston.ini",
                "[core]\nidle-time=0\n"
                "[shell]\nbackground-color=0xff203040\nstartup-animation=none\n"
                "animation=none\nclose-animation=none\nfocus-animation=none\n");
    compositor = std::make_unique<Background>(
        weston,
        std::vector<std::string>{
            "--backend=x11-backend.so", "--use-pixman", "--scale=" + std::to_string(kScale),
            "--width=" + std::to_string(kOutputW), "--height=" + std::to_string(kOutputH),
            "--socket=" + socket, "--config=" + (s.dir.path() / "weston.ini").string()},
        s.dir.path(), s.dir.path() / "weston.log");
    for (int i = 0; i < 200 && !fs::exists(runtime / socket) && compositor->Running(); ++i)
      std::this_thread::sleep_for(milliseconds(50));
    if (!fs::exists(runtime / socket))
      GTEST_SKIP() << "weston did not start here: " << s.dir.Read("weston.log");
  }

  void TearDown() override {
    if (compositor) compositor->Stop();
    if (display) display->Stop();
  }

  // Starts the game on weston into `window`, left empty when it did not
  // come; skips the test when SDL has no Wayland driver.
  void StartGame(std::unique_ptr<Background>& window, std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--data", s.base().string(), "--save-dir", s.game().string()});
    auto started = std::make_unique<Background>(game, args, s.base(), s.dir.path() / "game.log");
    // Mapped and drawn: most of a 1600x1200 picture is not the background.
    for (int i = 0; i < 100 && started->Running(); ++i) {
      const Screen screen = Shot("start");
      int drawn = 0;
      for (int y = 0; y < screen.h; y += 4)
        for (int x = 0; x < screen.w; x += 4)
          if (screen.At(x, y) != std::string("\x20\x30\x40", 3)) ++drawn;
      if (drawn * 16 > 1600 * 1200 * 3 / 4) {
        window = std::move(started);
        return;
      }
      std::this_thread::sleep_for(milliseconds(200));
    }
    const std::string log = s.dir.Read("game.log");
    if (!started->Running() && log.find("not available") != std::string::npos)
      GTEST_SKIP() << "SDL cannot use Wayland here: " << log;
    ADD_FAILURE() << "no game window on weston: " << log
                  << "\nweston: " << s.dir.Read("weston.log");
  }

  // The whole X screen, which is weston's output; the pointer out of the way first.
  Screen Shot(const std::string& name) {
    RunProgram(tools.path.at("xdotool"), {"mousemove", "0", "0"});
    const fs::path png = s.dir.path() / (name + ".png"), raw = s.dir.path() / (name + ".rgb");
    RunProgram(tools.path.at("import"), {"-window", "root", png.string()});
    RunProgram(tools.path.at("convert"), {png.string(), "-depth", "8", "rgb:" + raw.string()});
    Screen screen{kScreenW, kScreenH, ReadFile(raw)};
    if (screen.rgb.size() != std::size_t{kScreenW} * kScreenH * 3) {
      ADD_FAILURE() << "a screenshot of " << screen.rgb.size() << " bytes";
      screen.rgb.assign(std::size_t{kScreenW} * kScreenH * 3, '\0');
    }
    return screen;
  }

  // The headless frame after the keys so far.
  std::string Reference(const fs::path& png) {
    const RunResult headless = s.Run(s.keys.last() + 1500, {"--final-shot", png.string()});
    EXPECT_EQ(headless.status, 3) << headless.err;
    return FrameRgb(tools, png, s.dir.path() / "headless.rgb");
  }

  XTools tools;
  fs::path weston, game;
  Scenario s;
  std::unique_ptr<VirtualDisplay> display;
  fs::path pictureDir() const { return s.dir.path() / "pictures"; }

  std::unique_ptr<ScopedVariable> runtimeDir, waylandDisplay, driver, config, pictures;
  std::unique_ptr<Background> compositor;
};

// The first window fits the output in the desktop's units; asked for whole
// factors only, it shows whole 5x6 pixels on the screen's real ones.
TEST_F(WaylandWindow, TheGameStartsAndShowsTheHeadlessFrameInWhole5x6Pixels) {
  std::unique_ptr<Background> window;
  StartGame(window, {"--scaling", "whole"});
  if (!window) return;
  PlayScriptInWindow(tools, ScriptsDir() / "main-menu.keys", s.keys);
  std::this_thread::sleep_for(milliseconds(1500));
  const Screen screen = Shot("window");
  EXPECT_TRUE(window->Running()) << s.dir.Read("game.log");
  window->Stop();
  // The bar is drawn whole once the window is on its doubled output.
  const TitleBarRow bar = FindTitleBar(screen);
  ASSERT_GE(bar.y, 0) << "no title bar " << (s.dir.path() / "window.png");
  EXPECT_TRUE(bar.active == 0 || bar.inactive == 0)
      << "a title bar drawn in part: " << bar.active << " pixels active, " << bar.inactive
      << " inactive, at row " << bar.y;

  const fs::path reference = s.dir.path() / "headless.png";
  const std::string frame = Reference(reference);
  const std::optional<host::Rect> place = FindPicture(screen, frame, 1600, 1200);
  ASSERT_TRUE(place) << "no 1600x1200 picture of the headless frame in weston's output "
                     << (s.dir.path() / "window.png");
  // Reduced to 320x200, the picture is the headless frame.
  const fs::path picture = s.dir.path() / "picture.png";
  RunProgram(tools.path.at("convert"),
             {(s.dir.path() / "window.png").string(), "-crop",
              "1600x1200+" + std::to_string(place->x) + "+" + std::to_string(place->y), "+repage",
              picture.string()});
  EXPECT_EQ(DifferingPixels(tools, picture, reference, s.dir.path()), 0)
      << "pixels that differ between the window and the headless frame";
}

// Fullscreen and a maximised window fill the output on its real pixels; a
// screenshot is the 320x200 frame, whatever the window's scale.
TEST_F(WaylandWindow, FullscreenMaximisedAndScreenshotsWorkThereToo) {
  std::unique_ptr<Background> window;
  StartGame(window);
  if (!window) return;
  PlayScriptInWindow(tools, ScriptsDir() / "main-menu.keys", s.keys);
  const fs::path reference = s.dir.path() / "headless.png";
  const std::string frame = Reference(reference);

  RunProgram(tools.path.at("xdotool"), {"key", "F11"});
  std::this_thread::sleep_for(milliseconds(1500));
  const host::Placement full = host::PlacePicture(kScreenW, kScreenH, settings::Aspect::kFourThree);
  EXPECT_EQ(WrongMiddles(Shot("fullscreen"), full.dest, frame), 0)
      << "frame pixels shown wrong in fullscreen " << (s.dir.path() / "fullscreen.png");

  RunProgram(tools.path.at("xdotool"), {"key", "F11"});
  std::this_thread::sleep_for(milliseconds(1000));
  // Weston's own key for maximising: the window gets the output's size but
  // weston's panel, and a new shape the picture is placed in again.
  RunProgram(tools.path.at("xdotool"), {"key", "super+shift+m"});
  std::this_thread::sleep_for(milliseconds(1500));
  const Screen maximised = Shot("maximised");
  // The window spans the output's width and reaches its bottom, below the
  // panel and the title bar: the black beside the picture gives its height.
  int top = kScreenH;
  while (top > 0 && maximised.At(0, top - 1) == std::string(3, '\0')) --top;
  ASSERT_LT(top, kScreenH) << "no black beside the picture " << (s.dir.path() / "maximised.png");
  const int bottom = kScreenH - 1;
  host::Placement inside =
      host::PlacePicture(kScreenW, bottom - top + 1, settings::Aspect::kFourThree);
  inside.dest.y += top;
  EXPECT_EQ(WrongMiddles(maximised, inside.dest, frame), 0)
      << "frame pixels shown wrong when maximised " << (s.dir.path() / "maximised.png");

  RunProgram(tools.path.at("xdotool"), {"key", "Print"});
  const fs::path shots = pictureDir() / "zwerk-day";
  std::vector<fs::path> saved;
  for (int i = 0; i < 50 && saved.size() < 2; ++i) {
    std::this_thread::sleep_for(milliseconds(100));
    saved.clear();
    if (fs::is_directory(shots))
      for (const auto& entry : fs::directory_iterator(shots)) saved.push_back(entry.path());
  }
  EXPECT_TRUE(window->Running()) << s.dir.Read("game.log");
  window->Stop();
  ASSERT_EQ(saved.size(), 2u) << "a 320x200 picture and its 4:3 copy: " << s.dir.Read("game.log");
  for (const fs::path& shot : saved)
    EXPECT_EQ(DifferingPixels(tools, shot, reference, s.dir.path()), 0) << shot;
}

// In a ride, another window taking the focus presses pause, as on X11; the
// recording of it replays headless to the pause panel.
TEST_F(WaylandWindow, AnotherWindowTakingTheFocusPausesARide) {
  const fs::path other = FindOnPath("weston-flower");
  if (other.empty()) GTEST_SKIP() << "needs weston's demo client weston-flower";
  const fs::path recording = s.dir.path() / "session.keys", trace = s.dir.path() / "session.jsonl";
  std::unique_ptr<Background> window;
  StartGame(window, {"--record", recording.string(), "--trace", trace.string()});
  if (!window) return;
  // The intro, play, the first skater, speed 1: a ride.
  for (int i = 0; i < 7; ++i) {
    std::this_thread::sleep_for(milliseconds(500));
    RunProgram(tools.path.at("xdotool"), {"key", "Return"});
  }
  ASSERT_TRUE(WaitForText(trace, "\"at\":\"frame\"", *window, 10'000)) << s.dir.Read("game.log");
  std::this_thread::sleep_for(milliseconds(500));

  Background flower(other, {}, s.dir.path(), s.dir.path() / "flower.log");
  ASSERT_TRUE(WaitForText(recording, "Space", *window, 10'000))
      << "no pause when the focus went: " << s.dir.Read("game.log") << s.dir.Read("flower.log");
  std::this_thread::sleep_for(milliseconds(1000));
  const std::size_t paused = ReadTrace(trace).size();
  std::this_thread::sleep_for(milliseconds(1000));
  EXPECT_EQ(ReadTrace(trace).size(), paused) << "the ride waits while the player is away";
  flower.Stop();
  EXPECT_TRUE(window->Running()) << s.dir.Read("game.log");
  window->Stop();

  // Headless, the recording ends on the pause panel.
  std::int64_t lengthMs = 0;
  std::istringstream lines(s.dir.Read("session.keys"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::int64_t delay = 0;
    if (!line.empty() && line[0] != '#' && words >> delay) lengthMs += delay;
  }
  const fs::path replaySaves = s.dir.path() / "replayed";
  fs::copy(s.base(), replaySaves, fs::copy_options::recursive);
  const RunResult replayed =
      RunProgram(ReplayProgram(), {"--data", replaySaves.string(), "--keys", recording.string(),
                                   "--until", std::to_string(lengthMs + 500), "--final-text"});
  EXPECT_NE(replayed.out.find("PAUSED"), std::string::npos) << replayed.out;
}

}  // namespace
}  // namespace zwerk::test::replay
