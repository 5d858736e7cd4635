// The real window under a virtual X server shows what the headless host shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Script key names as xdotool names them.
const std::map<std::string, std::string> kXKeys = {
    {"Enter", "Return"}, {"Esc", "Escape"}, {"Space", "space"}, {"Backspace", "BackSpace"},
    {"Tab", "Tab"},      {"Up", "Up"},      {"Down", "Down"},   {"Left", "Left"},
    {"Right", "Right"},  {"Home", "Home"},  {"End", "End"},     {"PgUp", "Prior"},
    {"PgDn", "Next"},    {"Ins", "Insert"}, {"Del", "Delete"},  {"Shift", "Shift_L"},
};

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

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The picture as 320x200 RGB bytes, sampled from a whole-factor enlargement
// (5 across by 6 down in the 4:3 shape).
std::string RgbOf(const fs::path& convert, const fs::path& png, const fs::path& raw) {
  const RunResult size = RunProgram(convert, {png.string(), "-format", "%w %h", "info:"});
  int width = 0, height = 0;
  std::istringstream(size.out) >> width >> height;
  if (width % 320 != 0 || height % 200 != 0)
    ADD_FAILURE() << png << " is " << width << "x" << height << ", no whole enlargement";
  RunProgram(convert, {png.string(), "-sample", "320x200!", "-depth", "8", "rgb:" + raw.string()});
  return ReadAll(raw);
}

TEST(RealWindow, MainMenuLooksAsTheHeadlessHostShowsIt) {
  std::map<std::string, fs::path> tools;
  for (const char* name : {"Xvfb", "xdotool", "import", "convert"}) {
    tools[name] = FindOnPath(name);
    if (tools[name].empty()) GTEST_SKIP() << "the window test needs " << name << " on PATH";
  }
  const fs::path game = BuildDir() / "zwerk-day";
  if (!fs::exists(game)) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";

  Scenario s;
  std::string skip;
  std::unique_ptr<Background> xserver =
      StartVirtualDisplay(tools["Xvfb"], s.dir.path(), skip, "1600x1200x24");
  if (!xserver) GTEST_SKIP() << skip;

  Background window(game, {}, s.base(), s.dir.path() / "game.log");
  std::string id;
  for (int i = 0; i < 100 && id.empty() && window.Running(); ++i) {
    std::istringstream(RunProgram(tools["xdotool"], {"search", "--name", "^Zwerk Day$"}).out) >> id;
    if (id.empty()) std::this_thread::sleep_for(milliseconds(100));
  }
  ASSERT_FALSE(id.empty()) << "no game window: " << ReadAll(s.dir.path() / "game.log");
  RunProgram(tools["xdotool"], {"windowfocus", id});

  // The same script, on the real clock here and on the virtual one below.
  const fs::path script = ScriptsDir() / "main-menu.keys";
  const auto presses = ReadScript(script);
  ASSERT_FALSE(presses.empty()) << script;
  for (const auto& [delay, key] : presses) {
    std::this_thread::sleep_for(milliseconds(delay));
    const auto x = kXKeys.find(key);
    RunProgram(tools["xdotool"], {"key", x == kXKeys.end() ? key : x->second});
    s.keys.After(delay, key);
  }
  // A real clock is loose: let the menu settle before looking.
  std::this_thread::sleep_for(milliseconds(1500));
  const fs::path shot = s.dir.path() / "window.png";
  RunProgram(tools["import"], {"-window", id, shot.string()});
  EXPECT_TRUE(window.Running()) << ReadAll(s.dir.path() / "game.log");

  const fs::path reference = s.dir.path() / "headless.png";
  const RunResult headless = s.Run(s.keys.last() + 1500, {"--final-shot", reference.string()});
  EXPECT_EQ(headless.status, 3) << headless.err;

  const std::string seen = RgbOf(tools["convert"], shot, s.dir.path() / "window.rgb");
  const std::string expected = RgbOf(tools["convert"], reference, s.dir.path() / "headless.rgb");
  ASSERT_EQ(expected.size(), 320u * 200 * 3);
  ASSERT_EQ(seen.size(), expected.size());
  int differing = 0;
  for (std::size_t i = 0; i < seen.size(); i += 3)
    if (seen.compare(i, 3, expected, i, 3) != 0) ++differing;
  EXPECT_EQ(differing, 0) << "pixels that differ between the window and the headless frame";

  window.Stop();
  xserver->Stop();
}

}  // namespace
}  // namespace zwerk::test::replay
