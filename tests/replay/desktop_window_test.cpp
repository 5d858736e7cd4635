// The window on a desktop whose window manager frames it (openbox, as every
// desktop has one): it fits the screen with its frame, fills a full screen,
// comes back where it was, takes the player's other keys and pauses a ride
// when the player looks away.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

#include "host/scaling.h"
#include "tests/replay/real_window.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

struct Geometry {
  host::Rect window;    // the inside, on the screen
  host::Borders frame;  // openbox's, once it has told it
  bool framed = false;
  bool operator==(const Geometry&) const = default;
};

class OnADesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tools.missing.empty()) GTEST_SKIP() << "the window test needs " << tools.missing;
    for (const char* name : {"openbox", "xwininfo", "xmessage"})
      if (FindOnPath(name).empty()) GTEST_SKIP() << "the desktop test needs " << name;
    game = BuildDir() / "zwerk-day";
    if (!fs::exists(game)) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";
    ::setenv("XDG_CONFIG_HOME", config().c_str(), 1);
    fs::create_directories(config() / "zwerk-day");
  }
  void TearDown() override {
    if (wm) wm->Stop();
    if (panel) panel->Stop();
    if (display) display->Stop();
  }

  fs::path config() const { return s.dir.path() / "config"; }
  fs::path settingsFile() const { return config() / "zwerk-day" / "settings.ini"; }

  // A screen of `size` with openbox managing it, ready when openbox says so;
  // `before` sets the screen up for openbox to find.
  void StartDesktop(const std::string& size, const std::function<void()>& before = {}) {
    display = std::make_unique<VirtualDisplay>(tools.path.at("Xvfb"), s.dir.path(), size + "x24");
    ASSERT_TRUE(display->running()) << display->log();
    if (before) before();
    // A loaded machine's server may not answer openbox at once: it is
    // started again when it gives up.
    for (int attempt = 0; attempt < 5; ++attempt) {
      wm = std::make_unique<Background>(FindOnPath("openbox"), std::vector<std::string>{},
                                        s.dir.path(), s.dir.path() / "openbox.log");
      for (int i = 0; i < 400 && wm->Running(); ++i) {
        if (Root("_NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) return;
        std::this_thread::sleep_for(milliseconds(50));
      }
      wm->Stop();
      std::this_thread::sleep_for(milliseconds(500));
    }
    FAIL() << "openbox did not start: " << s.dir.Read("openbox.log");
  }

  std::string Root(const std::string& property) const {
    return RunProgram(tools.path.at("xprop"), {"-root", property}).out;
  }

  // The desktop's usable area, as the window manager gives it.
  host::Rect WorkArea() const {
    std::string text = Root("_NET_WORKAREA");
    host::Rect r;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return r;
    std::replace(text.begin(), text.end(), ',', ' ');
    std::istringstream(text.substr(equals + 1)) >> r.x >> r.y >> r.w >> r.h;
    return r;
  }

  Geometry Where(const std::string& id) const {
    Geometry g;
    const std::string info = RunProgram(FindOnPath("xwininfo"), {"-id", id}).out;
    const auto field = [&info](const std::string& name) {
      const std::size_t at = info.find(name);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    g.window = {field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                field("Height:")};
    std::string extents = RunProgram(tools.path.at("xprop"), {"-id", id, "_NET_FRAME_EXTENTS"}).out;
    const std::size_t equals = extents.find('=');
    if (equals != std::string::npos) {
      std::replace(extents.begin(), extents.end(), ',', ' ');
      std::istringstream(extents.substr(equals + 1)) >> g.frame.left >> g.frame.right >>
          g.frame.top >> g.frame.bottom;
      g.framed = true;
    }
    return g;
  }

  // The window's place once the window manager and the game are done with
  // it: the same for a second on end, and `done` with it where given (a
  // busy machine may take its time to move the window).
  Geometry Settled(const std::string& id,
                   const std::function<bool(const Geometry&)>& done = {}) const {
    Geometry last = Where(id);
    for (int same = 0, i = 0; same < 4 && i < 100; ++i) {
      std::this_thread::sleep_for(milliseconds(250));
      const Geometry now = Where(id);
      same = now == last && now.framed && (!done || done(now)) ? same + 1 : 0;
      last = now;
    }
    return last;
  }

  // Settled as the largest 4:3 window whose frame fits the usable area:
  // the game has fitted it to its frame.
  Geometry Fitted(const std::string& id) const {
    const host::Rect area = WorkArea();
    return Settled(id, [&area](const Geometry& now) {
      return now.window == host::LargestWindow(area, now.frame, settings::Aspect::kFourThree);
    });
  }

  std::unique_ptr<Background> StartGame(std::vector<std::string> args, const std::string& log) {
    args.insert(args.begin(), {"--data", s.base().string(), "--save-dir", s.game().string()});
    return std::make_unique<Background>(game, args, s.base(), s.dir.path() / log);
  }

  // Closes the game as its close button does and expects it to end well.
  void Close(const std::string& id, Background& window, const std::string& log) {
    for (int ask = 0; ask < 3 && window.Running(); ++ask) {
      CloseWindow(tools, id);
      for (int i = 0; i < 50 && window.Running(); ++i)
        std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_EQ(window.Stop(), 0) << s.dir.Read(log);
  }

  // The main menu's keys in the window, then its picture against the
  // headless host's after the same keys.
  void ExpectTheMainMenu(const std::string& id, const host::Rect& picture, const char* shotName) {
    PlayScriptInWindow(tools, ScriptsDir() / "main-menu.keys", s.keys);
    std::this_thread::sleep_for(milliseconds(1500));
    const fs::path shot = s.dir.path() / shotName;
    RunProgram(tools.path.at("import"), {"-window", id, shot.string()});
    // Kept for a look at what the player sees: the whole screen.
    RunProgram(tools.path.at("import"),
               {"-window", "root", (s.dir.path() / ("screen-" + std::string(shotName))).string()});
    const fs::path reference = s.dir.path() / "headless.png";
    const RunResult headless = s.Run(s.keys.last() + 1500, {"--final-shot", reference.string()});
    EXPECT_EQ(headless.status, 3) << headless.err;
    EXPECT_EQ(DifferingPixelsAt(tools, shot, picture, reference, s.dir.path()), 0)
        << "frame pixels shown in another colour";
  }

  XTools tools;
  fs::path game;
  Scenario s;
  std::unique_ptr<VirtualDisplay> display;
  std::unique_ptr<Background> wm;
  std::unique_ptr<Background> panel;
};

struct ScreenCase {
  const char* screen;
  std::vector<std::string> args;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.screen;
  for (const std::string& arg : c.args) *out << ' ' << arg;
}

class FirstWindow : public OnADesktop, public ::testing::WithParamInterface<ScreenCase> {};

// The first window is the largest 4:3 window whose frame fits the usable
// area, sharp-scaled, with the game's picture in it.
TEST_P(FirstWindow, ItsFrameFitsTheUsableAreaAndItShowsTheHeadlessFrame) {
  ASSERT_NO_FATAL_FAILURE(StartDesktop(GetParam().screen));
  auto window = StartGame(GetParam().args, "game.log");
  const std::string id = FindGameWindow(tools, *window);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("game.log");
  const host::Rect area = WorkArea();
  const Geometry g = Fitted(id);
  ASSERT_TRUE(g.framed) << "openbox never framed the window";
  EXPECT_GT(g.frame.top, 0) << "openbox's title bar";
  EXPECT_TRUE(host::FitsWithFrame(g.window, g.frame, area))
      << g.window.x << "," << g.window.y << " " << g.window.w << "x" << g.window.h << " in "
      << area.w << "x" << area.h;
  EXPECT_EQ(g.window.h + g.frame.top + g.frame.bottom, area.h) << "the largest that fits";
  EXPECT_LE(std::abs(g.window.w * 3 - g.window.h * 4), 4) << g.window.w << "x" << g.window.h;
  for (const std::string& arg : GetParam().args) {
    if (arg == "--scale") {
      EXPECT_NE(s.dir.Read("game.log").find("is larger than the screen"), std::string::npos)
          << "one line says the scale was cut: " << s.dir.Read("game.log");
    }
  }
  // Docks tie the window to its launcher by its class, the desktop entry's id.
  EXPECT_NE(RunProgram(tools.path.at("xprop"), {"-id", id, "WM_CLASS"})
                .out.find("\"" ZWERK_APP_ID "\", \"" ZWERK_APP_ID "\""),
            std::string::npos);

  ExpectTheMainMenu(id,
                    host::PlacePicture(g.window.w, g.window.h, settings::Aspect::kFourThree).dest,
                    "window.png");
  EXPECT_TRUE(window->Running()) << s.dir.Read("game.log");
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstWindow,
                         ::testing::Values(ScreenCase{"1920x1080", {}}, ScreenCase{"1600x1200", {}},
                                           ScreenCase{"1280x720", {"--scale", "16"}}),
                         [](const auto& screen) {
                           return std::string("At") + screen.param.screen +
                                  (screen.param.args.empty() ? "" : "WithScale16");
                         });

TEST_F(OnADesktop, FullscreenOnA4KScreenShowsThePictureAsLargeAsItsShapeAllows) {
  ASSERT_NO_FATAL_FAILURE(StartDesktop("3840x2160"));
  auto window = StartGame({"--fullscreen"}, "game.log");
  const std::string id = FindGameWindow(tools, *window);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("game.log");
  const host::Rect screen{0, 0, 3840, 2160};
  EXPECT_EQ(Settled(id, [&screen](const Geometry& now) { return now.window == screen; }).window,
            screen);
  ExpectTheMainMenu(id, {480, 0, 2880, 2160}, "fullscreen.png");
  // Black beside it, nothing of the picture outside its 2880x2160.
  const fs::path& convert = tools.path.at("convert");
  const std::string bars = RunProgram(convert, {(s.dir.path() / "fullscreen.png").string(), "-crop",
                                                "480x2160+0+0", "-format", "%[fx:maxima]", "info:"})
                               .out;
  EXPECT_EQ(bars, "0") << "the left bar is black";
  const std::string right =
      RunProgram(convert, {(s.dir.path() / "fullscreen.png").string(), "-crop", "480x2160+3360+0",
                           "-format", "%[fx:maxima]", "info:"})
          .out;
  EXPECT_EQ(right, "0") << "the right bar is black";
}

// A bad settings file warns and the game starts; a resize, a move and
// fullscreen come back after a restart.
TEST_F(OnADesktop, TheWindowComesBackAsItWasLeftAndABadSettingsFileOnlyWarns) {
  ASSERT_NO_FATAL_FAILURE(StartDesktop("1920x1080"));
  s.dir.Write("config/zwerk-day/settings.ini", "[window]\nwidth = huge\nthis is no setting\n");
  host::Rect left;
  {
    auto window = StartGame({}, "first.log");
    const std::string id = FindGameWindow(tools, *window);
    ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("first.log");
    const std::string log = s.dir.Read("first.log");
    EXPECT_NE(log.find("settings.ini: line 2: width wants"), std::string::npos) << log;
    EXPECT_NE(log.find("settings.ini: line 3: \"this is no setting\""), std::string::npos) << log;
    Fitted(id);
    RunProgram(tools.path.at("xdotool"), {"windowsize", id, "800", "600"});
    RunProgram(tools.path.at("xdotool"), {"windowmove", id, "300", "200"});
    left = Settled(id, [](const Geometry& now) {
             return now.window.w == 800 && now.window.h == 600;
           }).window;
    EXPECT_EQ(left.w, 800);
    EXPECT_EQ(left.h, 600);
    Close(id, *window, "first.log");
  }
  {
    auto window = StartGame({}, "second.log");
    const std::string id = FindGameWindow(tools, *window);
    ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("second.log");
    const auto isLeft = [&left](const Geometry& now) { return now.window == left; };
    EXPECT_EQ(Settled(id, isLeft).window, left) << "the same size, in the same place";
    EXPECT_EQ(s.dir.Read("second.log"),
              "zwerk-day: " + settingsFile().string() +
                  ": line 3: \"this is no setting\" is neither NAME = VALUE nor a [section]; "
                  "ignored\n")
        << "the bad width was the window's to mend; the player's other line stays as written";
    RunProgram(tools.path.at("xdotool"), {"key", "F11"});
    Settled(id, [](const Geometry& now) { return now.window.w == 1920; });
    Close(id, *window, "second.log");
  }
  auto window = StartGame({}, "third.log");
  const std::string id = FindGameWindow(tools, *window);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("third.log");
  const host::Rect screen{0, 0, 1920, 1080};
  EXPECT_EQ(Settled(id, [&screen](const Geometry& now) { return now.window == screen; }).window,
            screen)
      << "fullscreen again";
  RunProgram(tools.path.at("xdotool"), {"key", "F11"});
  EXPECT_EQ(Settled(id, [&left](const Geometry& now) { return now.window == left; }).window, left)
      << "and back to where the window was";
  Close(id, *window, "third.log");
}

// Maximised by a double click on its title, the window comes back
// maximised after a restart, and a double click gives back the size and
// place it had before it was maximised.
TEST_F(OnADesktop, AMaximisedWindowComesBackMaximisedAndKeepsItsSizeBefore) {
  ASSERT_NO_FATAL_FAILURE(StartDesktop("1920x1080"));
  s.dir.Write("config/zwerk-day/settings.ini",
              "# mine\n[window]\nx = 300\ny = 200\nwidth = 800\nheight = 600\n");
  const host::Rect before{300, 200, 800, 600};
  const auto isBefore = [&before](const Geometry& now) { return now.window == before; };
  const auto maximised = [this](const std::string& id) {
    const std::string state = RunProgram(tools.path.at("xprop"), {"-id", id, "_NET_WM_STATE"}).out;
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
  };
  const auto isMaximised = [&maximised](const std::string& id) {
    return [&maximised, id](const Geometry& now) { return maximised(id) && now.window.w > 800; };
  };
  // Where the player double-clicks: the middle of the title bar.
  const auto doubleClickTitle = [this](const std::string& id, const Geometry& g) {
    RunProgram(tools.path.at("xdotool"), {"mousemove", std::to_string(g.window.x + g.window.w / 2),
                                          std::to_string(g.window.y - g.frame.top / 2), "click",
                                          "--repeat", "2", "--delay", "80", "1"});
    (void)id;
  };
  {
    auto window = StartGame({}, "first.log");
    const std::string id = FindGameWindow(tools, *window);
    ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("first.log");
    const Geometry g = Settled(id, isBefore);
    ASSERT_EQ(g.window, before);
    doubleClickTitle(id, g);
    const Geometry big = Settled(id, isMaximised(id));
    ASSERT_TRUE(maximised(id)) << "openbox did not maximise the window";
    EXPECT_GT(big.window.h, 1000);
    Close(id, *window, "first.log");
  }
  EXPECT_EQ(s.dir.Read("config/zwerk-day/settings.ini"),
            "# mine\n[window]\nx = 300\ny = 200\nwidth = 800\nheight = 600\nmaximised = yes\n")
      << "maximised, with the place it had before";
  {
    auto window = StartGame({}, "second.log");
    const std::string id = FindGameWindow(tools, *window);
    ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("second.log");
    const Geometry big = Settled(id, isMaximised(id));
    EXPECT_TRUE(maximised(id)) << "maximised again";
    // Taken for a look at what the player sees.
    RunProgram(tools.path.at("import"),
               {"-window", "root", (s.dir.path() / "maximised-again.png").string()});
    doubleClickTitle(id, big);
    EXPECT_EQ(Settled(id, isBefore).window, before) << "and back to the size before";
    EXPECT_FALSE(maximised(id));
    Close(id, *window, "second.log");
    // The game says nothing (a sanitizer build may add its own statistics).
    EXPECT_EQ(s.dir.Read("second.log").find("zwerk-day:"), std::string::npos)
        << s.dir.Read("second.log");
  }
  EXPECT_EQ(s.dir.Read("config/zwerk-day/settings.ini"),
            "# mine\n[window]\nx = 300\ny = 200\nwidth = 800\nheight = 600\nmaximised = no\n");
}

// A panel: a dock window reserving the desktop's bottom rows between two
// columns. Arguments: x y width height, the rows, the first and last column.
constexpr const char* kPanelScript = R"(
import sys
from Xlib import X, display, Xatom
x, y, w, h, rows, first, last = map(int, sys.argv[1:8])
d = display.Display()
s = d.screen()
p = s.root.create_window(x, y, w, h, 0, s.root_depth, background_pixel=s.white_pixel)
p.change_property(d.intern_atom('_NET_WM_WINDOW_TYPE'), Xatom.ATOM, 32,
                  [d.intern_atom('_NET_WM_WINDOW_TYPE_DOCK')])
p.change_property(d.intern_atom('_NET_WM_STRUT_PARTIAL'), Xatom.CARDINAL, 32,
                  [0, 0, 0, rows, 0, 0, 0, 0, 0, 0, first, last])
p.map()
d.flush()
while True:
    d.next_event()
)";

// Two monitors side by side, 1920x1080 and 1280x1024, a panel under the
// shorter one: openbox's one work area loses the panel's rows on both. The
// first window is the largest for the taller monitor all the same, and a
// window kept on the shorter one comes back the largest that fits there.
TEST_F(OnADesktop, TheFirstWindowIsPlannedOnItsOwnMonitor) {
  const host::Rect wide{0, 0, 1920, 1080}, shorter{1920, 0, 1280, 1024};
  const host::Rect underPanel{1920, 0, 1280, 990};
  ASSERT_NO_FATAL_FAILURE(StartDesktop("3200x1080", [&] {
    const fs::path xrandr = FindOnPath("xrandr");
    ASSERT_FALSE(xrandr.empty()) << "the test of two monitors needs xrandr";
    // RandR's monitors, as a wide screen split in two: what openbox places by.
    EXPECT_EQ(
        RunProgram(xrandr, {"--setmonitor", "wide", "1920/508x1080/286+0+0", "screen"}).status, 0);
    EXPECT_EQ(
        RunProgram(xrandr, {"--setmonitor", "short", "1280/338x1024/271+1920+0", "none"}).status,
        0);
  }));
  // Once openbox manages the screen, as a desktop's panel starts.
  panel = std::make_unique<Background>(tools.path.at("python3"),
                                       std::vector<std::string>{"-c", kPanelScript, "1920", "990",
                                                                "1280", "34", "90", "1920", "3199"},
                                       s.dir.path(), s.dir.path() / "panel.log");
  // The emulation holds: openbox's one area is cut to the panel's top (a
  // loaded machine may take seconds to start the panel's Python).
  for (int i = 0; i < 600 && WorkArea().h != 990 && panel->Running(); ++i)
    std::this_thread::sleep_for(milliseconds(50));
  ASSERT_EQ(WorkArea(), (host::Rect{0, 0, 3200, 990})) << s.dir.Read("panel.log");
  const auto largestOn = [](const host::Rect& area) {
    return [area](const Geometry& now) {
      return now.window == host::LargestWindow(area, now.frame, settings::Aspect::kFourThree);
    };
  };
  const auto say = [](const Geometry& g) {
    return std::to_string(g.window.x) + "," + std::to_string(g.window.y) + " " +
           std::to_string(g.window.w) + "x" + std::to_string(g.window.h);
  };
  {
    auto window = StartGame({}, "first.log");
    const std::string id = FindGameWindow(tools, *window);
    ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("first.log");
    const Geometry g = Settled(id, largestOn(wide));
    EXPECT_TRUE(largestOn(wide)(g)) << say(g) << ": not the largest on the wide monitor";
    EXPECT_EQ(g.window.h + g.frame.top + g.frame.bottom, 1080) << say(g);
    RunProgram(tools.path.at("import"),
               {"-window", "root", (s.dir.path() / "wide-monitor.png").string()});
    Close(id, *window, "first.log");
  }
  // Moved to the shorter monitor as large as it was.
  s.dir.Write("config/zwerk-day/settings.ini",
              "[window]\nx = 1950\ny = 10\nwidth = 1407\nheight = 1055\n");
  {
    auto window = StartGame({}, "second.log");
    const std::string id = FindGameWindow(tools, *window);
    ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("second.log");
    const Geometry g = Settled(id, largestOn(underPanel));
    EXPECT_TRUE(largestOn(underPanel)(g)) << say(g) << ": not the largest above the panel";
    EXPECT_TRUE(host::FitsWithFrame(g.window, g.frame, shorter)) << say(g);
    RunProgram(tools.path.at("import"),
               {"-window", "root", (s.dir.path() / "short-monitor.png").string()});
    Close(id, *window, "second.log");
  }
}

// In a ride: W given to Up makes an ollie; another window taking the focus
// pauses the ride; and the recording of it all plays again headless exactly.
TEST_F(OnADesktop, WGivenToUpOlliesAndLookingAwayPausesARideAsTheRecordingReplays) {
  ASSERT_NO_FATAL_FAILURE(StartDesktop("1600x1200"));
  s.dir.Write("config/zwerk-day/settings.ini", "[keys]\nUp = W\n");
  const fs::path recording = s.dir.path() / "session.keys", trace = s.dir.path() / "session.jsonl";
  const fs::path saves = s.dir.path() / "by-hand";
  auto window = std::make_unique<Background>(
      game,
      std::vector<std::string>{"--data", s.base().string(), "--save-dir", saves.string(),
                               "--record", recording.string(), "--trace", trace.string()},
      s.base(), s.dir.path() / "game.log");
  const std::string id = FindGameWindow(tools, *window);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("game.log");
  const host::Rect placed = Fitted(id).window;
  RunProgram(tools.path.at("xdotool"), {"windowfocus", id});
  // The intro, play, the first skater, speed 1 (a screen lasts 7.7 s), then
  // W in the ride.
  for (const char* key : {"Return", "Return", "Return", "Return", "Return", "Return", "Return"}) {
    std::this_thread::sleep_for(milliseconds(500));
    RunProgram(tools.path.at("xdotool"), {"key", key});
  }
  ASSERT_TRUE(WaitForText(trace, "\"at\":\"frame\"", *window, 10'000)) << s.dir.Read("game.log");
  std::this_thread::sleep_for(milliseconds(300));
  RunProgram(tools.path.at("xdotool"), {"key", "w"});
  std::this_thread::sleep_for(milliseconds(700));

  // Another window takes the focus.
  Background other(FindOnPath("xmessage"), {"-geometry", "+10+10", "looking away"}, s.dir.path(),
                   s.dir.path() / "xmessage.log");
  // The frame that takes it is written to the trace when the pause ends.
  ASSERT_TRUE(WaitForText(recording, "Space", *window, 10'000))
      << "no pause when the focus went: " << s.dir.Read("game.log") << s.dir.Read("session.keys");
  std::this_thread::sleep_for(milliseconds(1000));
  const std::size_t paused = ReadTrace(trace).size();
  std::this_thread::sleep_for(milliseconds(1000));
  EXPECT_EQ(ReadTrace(trace).size(), paused) << "the ride waits while the player is away";
  other.Stop();
  // The pause panel waits for the player, with nothing in front of it now.
  std::this_thread::sleep_for(milliseconds(700));
  const fs::path shot = s.dir.path() / "paused.png";
  RunProgram(tools.path.at("import"), {"-window", id, shot.string()});

  // Back: on again with Space; then minimised, which pauses again; back
  // and on once more, then out with Esc.
  const auto comeBackAndRideOn = [&] {
    RunProgram(tools.path.at("xdotool"), {"windowactivate", "--sync", id});
    RunProgram(tools.path.at("xdotool"), {"windowfocus", "--sync", id});
    std::this_thread::sleep_for(milliseconds(500));
    RunProgram(tools.path.at("xdotool"), {"key", "space"});
    std::this_thread::sleep_for(milliseconds(800));
  };
  comeBackAndRideOn();
  RunProgram(tools.path.at("xdotool"), {"windowminimize", "--sync", id});
  const auto spaces = [&] {
    const std::string keys = s.dir.Read("session.keys");
    std::size_t n = 0;
    for (std::size_t at = keys.find("Space"); at != std::string::npos;
         at = keys.find("Space", at + 1))
      ++n;
    return n;
  };
  for (int i = 0; i < 100 && spaces() < 3; ++i) std::this_thread::sleep_for(milliseconds(100));
  EXPECT_EQ(spaces(), 3u) << "away, on, minimised: " << s.dir.Read("session.keys");
  comeBackAndRideOn();
  RunProgram(tools.path.at("xdotool"), {"key", "Escape"});
  ASSERT_TRUE(WaitForText(trace, "\"at\":\"esc\"", *window, 10'000)) << s.dir.Read("game.log");
  std::this_thread::sleep_for(milliseconds(500));
  Close(id, *window, "game.log");

  const std::vector<TraceRecord> byHand = ReadTrace(trace);
  bool ollie = false;
  std::int64_t lengthMs = 0;
  for (const TraceRecord& r : byHand) {
    if (r.numbers.count("ollieActive") && r["ollieActive"] == 1) ollie = true;
    lengthMs = std::max(lengthMs, r.t);
  }
  EXPECT_TRUE(ollie) << "W made no ollie";
  // The moment the game took the pause, from the recording.
  double pausedAt = -1, at = 0;
  std::istringstream lines(s.dir.Read("session.keys"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    double delay = 0;
    std::string key;
    if (line.empty() || line[0] == '#' || !(words >> delay >> key)) continue;
    at += delay;
    if (key == "Space" && pausedAt < 0) pausedAt = at;
  }
  ASSERT_GE(pausedAt, 0) << s.dir.Read("session.keys");

  // Headless, the recording pauses at the same frame: the panel is there.
  const fs::path replaySaves = s.dir.path() / "replayed";
  fs::copy(s.base(), replaySaves);
  const fs::path headlessShot = s.dir.path() / "headless-paused.png";
  const RunResult atPause = RunProgram(
      ReplayProgram(), {"--data", replaySaves.string(), "--keys", recording.string(), "--until",
                        std::to_string(static_cast<std::int64_t>(pausedAt) + 500), "--final-shot",
                        headlessShot.string(), "--final-text"});
  EXPECT_NE(atPause.out.find("PAUSED"), std::string::npos) << atPause.out;
  EXPECT_EQ(
      DifferingPixelsAt(tools, shot,
                        host::PlacePicture(placed.w, placed.h, settings::Aspect::kFourThree).dest,
                        headlessShot, s.dir.path()),
      0)
      << "the window showed the pause panel as the replay does";

  // And the whole recording gives the same records and saved files.
  fs::remove_all(replaySaves);
  fs::copy(s.base(), replaySaves);
  const fs::path replayTrace = s.dir.path() / "replayed.jsonl";
  const RunResult replay = RunProgram(
      ReplayProgram(), {"--data", replaySaves.string(), "--keys", recording.string(), "--until",
                        std::to_string(lengthMs + 2000), "--trace", replayTrace.string()});
  EXPECT_EQ(replay.status, 3) << replay.err << "\n" << s.dir.Read("session.keys");
  ExpectTheSamePlay(byHand, ReadTrace(replayTrace), s.dir, s.dir.Read("session.keys"));
}

}  // namespace
}  // namespace zwerk::test::replay
