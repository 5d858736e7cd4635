/*
 * Drives the game in a real window on a private virtual X server and checks it against a headless
 * replay of the same keys. The fixture first looks for the tools and the game, then starts the
 * server, whose number goes into DISPLAY, so window lookup, key presses and screenshots depend on
 * that step. Keys typed through xdotool are mirrored into a KeyScript, which the headless run then
 * plays on virtual time. Pictures are compared as 320x200 RGB bytes, and traces record by record
 * with the saved files.
 */
#include "tests/replay/real_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace zwerk::test::replay {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

// Script key names as xdotool names them.
const std::map<std::string, std::string> kXKeys = {
    {"Enter", "Return"}, {"Esc", "Escape"}, {"Space", "space"}, {"Backspace", "BackSpace"},
    {"Tab", "Tab"},      {"Up", "Up"},      {"Down", "Down"},   {"Left", "Left"},
    {"Right", "Right"},  {"Home", "Home"},  {"End", "End"},     {"PgUp", "Prior"},
    {"PgDn", "Next"},    {"Ins", "Insert"}, {"Del", "Delete"},  {"Shift", "Shift_L"},
};

// Takes the first two words of a line as a delay in milliseconds and a key, so "10 Up" gives {10,
// "Up"}. Empty lines, lines starting with # and lines that don't parse are skipped without an
// error.
std::vector<std::pair<int, std::string>> ReadScript(const fs::path& file) {
  std::vector<std::pair<int, std::string>> presses;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    int delay = 0;
    std::string key;
    if (line.empty() || line[0] == '#' || !(words >> delay >> key)) continue;
    presses.emplace_back(delay, key);
  }
  return presses;
}

// The picture as 320x200 RGB bytes, sampled from a whole-factor enlargement
// (the same on both axes, or 5 across by 6 down in the 4:3 shape).
std::string RgbOf(const fs::path& convert, const fs::path& png, const fs::path& raw) {
  // When convert prints no size, both numbers stay 0 and pass the check below, so callers also
  // compare the count of bytes returned.
  const RunResult size = RunProgram(convert, {png.string(), "-format", "%w %h", "info:"});
  int width = 0, height = 0;
  std::istringstream(size.out) >> width >> height;
  if (width % 320 != 0 || height % 200 != 0)
    ADD_FAILURE() << png << " is " << width << "x" << height << ", no whole enlargement";
  // The "!" drops the aspect ratio, so a 1600x1200 picture (5 across, 6 down) still becomes
  // 320x200. -sample picks existing pixels and blends none, which exact comparison depends on.
  RunProgram(convert, {png.string(), "-sample", "320x200!", "-depth", "8", "rgb:" + raw.string()});
  return ReadFile(raw);
}

// Sends the close request a window manager sends for the close button.
constexpr const char* kCloseScript = R"(
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object('window', int(sys.argv[1]))
protocols = d.intern_atom('WM_PROTOCOLS')
event = protocol.event.ClientMessage(
    window=w, client_type=protocols,
    data=(32, [d.intern_atom('WM_DELETE_WINDOW'), X.CurrentTime, 0, 0, 0]))
w.send_event(event, event_mask=X.NoEventMask)
d.flush()
)";

}  // namespace

XTools::XTools() {
  for (const char* name : {"Xvfb", "xdotool", "import", "convert", "python3", "xprop"})
    path[name] = FindOnPath(name);
  // python3-xlib comes for the system's own Python, whatever else is on PATH.
  if (fs::exists("/usr/bin/python3")) path["python3"] = "/usr/bin/python3";
  // Only the first tool not found is kept, and the fixture names it when it skips.
  for (const auto& [name, found] : path)
    if (found.empty() && missing.empty()) missing = name;
}

VirtualDisplay::VirtualDisplay(const fs::path& xvfb, const fs::path& workDir,
                               const std::string& screen)
    : log_(workDir / "xvfb.log") {
  // The server picks a free display itself and writes its number to its
  // output, so tests running side by side never share one. Without -noreset
  // it starts afresh when its last client leaves (the probe below), and
  // refuses the game that connects meanwhile.
  auto started =
      std::make_unique<Background>(xvfb,
                                   std::vector<std::string>{"-displayfd", "1", "-screen", "0",
                                                            screen, "-nolisten", "tcp", "-noreset"},
                                   workDir, log_);
  // Up to 600 rounds of 50 ms, about half a minute, cut short when the server exits.
  for (int i = 0; i < 600 && started->Running(); ++i) {
    // The number is a line of digits alone, among the server's complaints.
    int number = -1;
    // The log is read again from its start each round, and the last line made of digits alone
    // wins.
    std::istringstream lines(ReadFile(log_));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
        number = std::stoi(line);
    // Number 7, say, counts only once the socket X7 exists; DISPLAY then becomes ":7", which the
    // probe below needs to reach this server.
    if (number >= 0 && fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
      ::setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
      // Listening is not yet answering: on a loaded machine the server may
      // still be starting up when a window would try to connect: give it
      // half a minute, as a busy 2-core machine may need.
      const fs::path probe = FindOnPath("xdotool");
      for (int j = 0; j < 600 && !probe.empty() && started->Running(); ++j) {
        if (RunProgram(probe, {"getdisplaygeometry"}).status == 0) break;
        std::this_thread::sleep_for(milliseconds(50));
      }
      // The server is handed over only here. When the rounds run out or it exits before its socket
      // is seen, server_ stays empty.
      server_ = std::move(started);
      return;
    }
    std::this_thread::sleep_for(milliseconds(50));
  }
}

std::string VirtualDisplay::log() const { return ReadFile(log_); }

// Does nothing when no server was started.
void VirtualDisplay::Stop() {
  if (server_) server_->Stop();
}

// Looks up to 100 times, 100 ms apart, for a window titled "Zwerk Day", alone or followed by " - "
// and more text. Returns the first id xdotool prints, or an empty string when the game exits or no
// window turns up.
std::string FindGameWindow(const XTools& tools, Background& game) {
  std::string id;
  for (int i = 0; i < 100 && id.empty() && game.Running(); ++i) {
    std::istringstream(
        RunProgram(tools.path.at("xdotool"), {"search", "--name", "^Zwerk Day( - .*)?$"}).out) >>
        id;
    if (id.empty()) std::this_thread::sleep_for(milliseconds(100));
  }
  // xdotool sends keys to whichever window has the focus when it is given no window, as in
  // PlayScriptInWindow, so the game must hold it first.
  if (!id.empty()) RunProgram(tools.path.at("xdotool"), {"windowfocus", id});
  return id;
}

void PlayScriptInWindow(const XTools& tools, const fs::path& script, KeyScript& mirror) {
  const auto presses = ReadScript(script);
  ASSERT_FALSE(presses.empty()) << script;
  for (const auto& [delay, key] : presses) {
    std::this_thread::sleep_for(milliseconds(delay));
    // Keys without an entry, such as letters, go to xdotool under their script name. The mirror
    // gets the script name in either case.
    const auto x = kXKeys.find(key);
    RunProgram(tools.path.at("xdotool"), {"key", x == kXKeys.end() ? key : x->second});
    mirror.After(delay, key);
  }
}

// Counts pixels, not bytes: a pixel with one or three channels off counts once. Pictures of the
// wrong size fail the test and return 64000, as if every pixel differed.
int DifferingPixels(const XTools& tools, const fs::path& windowShot, const fs::path& headlessShot,
                    const fs::path& workDir) {
  const fs::path& convert = tools.path.at("convert");
  const std::string seen = RgbOf(convert, windowShot, workDir / "window.rgb");
  const std::string expected = RgbOf(convert, headlessShot, workDir / "headless.rgb");
  if (expected.size() != 320u * 200 * 3 || seen.size() != expected.size()) {
    ADD_FAILURE() << "pictures of " << seen.size() << " and " << expected.size() << " bytes";
    return 320 * 200;
  }
  int differing = 0;
  for (std::size_t i = 0; i < seen.size(); i += 3)
    if (seen.compare(i, 3, expected, i, 3) != 0) ++differing;
  return differing;
}

// For a shot in which the picture fills only the given rectangle, with other pixels around it. The
// shot is kept at full size and only the headless frame is reduced to 320x200.
int DifferingPixelsAt(const XTools& tools, const fs::path& shot, const host::Rect& picture,
                      const fs::path& headlessShot, const fs::path& workDir) {
  const fs::path& convert = tools.path.at("convert");
  const RunResult size = RunProgram(convert, {shot.string(), "-format", "%w %h", "info:"});
  int width = 0, height = 0;
  std::istringstream(size.out) >> width >> height;
  RunProgram(convert, {shot.string(), "-depth", "8", "rgb:" + (workDir / "shot.rgb").string()});
  const std::string seen = ReadFile(workDir / "shot.rgb");
  const std::string frame = RgbOf(convert, headlessShot, workDir / "headless.rgb");
  // Checked before any indexing: a rectangle reaching outside the shot would make the offsets
  // below land in a neighbouring row or past the last byte.
  if (seen.size() != std::size_t(width) * height * 3 || frame.size() != 320u * 200 * 3 ||
      picture.x < 0 || picture.y < 0 || picture.x + picture.w > width ||
      picture.y + picture.h > height) {
    ADD_FAILURE() << shot << " is " << width << "x" << height << ", the picture at " << picture.x
                  << "," << picture.y << " " << picture.w << "x" << picture.h;
    return 320 * 200;
  }
  int differing = 0;
  for (int fy = 0; fy < 200; ++fy)
    for (int fx = 0; fx < 320; ++fx) {
      // Reads the middle of each enlarged pixel, away from its edges. With a width of 960, column
      // 0 covers 0 to 2 and reads 1, and column 319 covers 957 to 959 and reads 639 * 960 / 640 =
      // 958.
      const int x = picture.x + (2 * fx + 1) * picture.w / 640;
      const int y = picture.y + (2 * fy + 1) * picture.h / 400;
      if (seen.compare(static_cast<std::size_t>((y * width + x) * 3), 3, frame,
                       static_cast<std::size_t>((fy * 320 + fx) * 3), 3) != 0)
        ++differing;
    }
  return differing;
}

void ExpectWindowShowsTheHeadlessFrame(const XTools& tools, const std::string& window, Scenario& s,
                                       const fs::path& script) {
  // The same script, on the real clock here and on the virtual one below.
  PlayScriptInWindow(tools, script, s.keys);
  // A real clock is loose: let the screen settle before looking.
  std::this_thread::sleep_for(milliseconds(1500));
  const fs::path shot = s.dir.path() / "window.png";
  RunProgram(tools.path.at("import"), {"-window", window, shot.string()});

  const fs::path reference = s.dir.path() / "headless.png";
  // Ends 1500 ms after the last key, matching the wait before the window shot. As no differing
  // pixel is allowed, a script should end on a picture that stands still.
  const RunResult headless = s.Run(s.keys.last() + 1500, {"--final-shot", reference.string()});
  EXPECT_EQ(headless.status, 3) << headless.err;
  EXPECT_EQ(DifferingPixels(tools, shot, reference, s.dir.path()), 0)
      << "pixels that differ between the window and the headless frame";
}

void ExpectSameRecord(const TraceRecord& window, const TraceRecord& replay, std::size_t i) {
  // Fields that may appear in the window's trace alone. They are dropped before the names are
  // compared, and the order of the remaining names must match too.
  static const std::set<std::string> kWindowOnly = {"wallUs", "shown"};
  EXPECT_EQ(window.at, replay.at) << "record " << i;
  EXPECT_EQ(window.t, replay.t) << "record " << i << " at " << replay.at;
  EXPECT_EQ(window.key, replay.key) << "record " << i;
  std::vector<std::string> names;
  for (const std::string& name : window.names)
    if (!kWindowOnly.count(name)) names.push_back(name);
  EXPECT_EQ(names, replay.names) << "record " << i;
  // Goes over the replay's fields, so the window's extra ones are not compared. A field the window
  // lacks reads as -99999 and shows up as a mismatch.
  for (const auto& [name, value] : replay.numbers)
    EXPECT_EQ(window.numbers.count(name) ? window[name] : -99999, value)
        << "record " << i << " field " << name;
}

void ExpectTheSamePlay(const std::vector<TraceRecord>& byHand,
                       const std::vector<TraceRecord>& replayed, const TempDir& dir,
                       const std::string& context) {
  // Equal lengths come first, because the loop uses one index for both lists.
  ASSERT_EQ(replayed.size(), byHand.size()) << context;
  for (std::size_t i = 0; i < byHand.size(); ++i) ExpectSameRecord(byHand[i], replayed[i], i);
  // The two plays must have saved into by-hand/ and replayed/ under dir.
  for (const std::string file : {"state._dt", "hs._dt"})
    EXPECT_EQ(dir.Read("by-hand/" + file), dir.Read("replayed/" + file)) << file;
}

void RealWindow::SetUp() {
  if (!tools.missing.empty()) GTEST_SKIP() << "the window test needs " << tools.missing;
  game = BuildDir() / "zwerk-day";
  if (!fs::exists(game)) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";
  // The window keeps its settings: each test its own, never the player's.
  ::setenv("XDG_CONFIG_HOME", (s.dir.path() / "config").c_str(), 1);
  // Comes last, so no server is started for a test that will be skipped anyway.
  display = std::make_unique<VirtualDisplay>(tools.path.at("Xvfb"), s.dir.path());
  if (!display->running()) GTEST_SKIP() << "no X server could be started: " << display->log();
}

// Asks the window to close, leaving the game to end by itself. The id must be decimal, since the
// script reads it with int(). Success means only that the request was sent, not that the game has
// gone.
void CloseWindow(const XTools& tools, const std::string& window) {
  const RunResult sent = RunProgram(tools.path.at("python3"), {"-c", kCloseScript, window});
  EXPECT_EQ(sent.status, 0) << "the close request was not sent (python3-xlib?): " << sent.err;
}

}  // namespace zwerk::test::replay
