// The real window under a virtual X server shows what the headless host shows.
#include "tests/replay/real_window.h"

#include <gtest/gtest.h>

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

TEST(RealWindow, MainMenuLooksAsTheHeadlessHostShowsIt) {
  const XTools tools;
  if (!tools.missing.empty()) GTEST_SKIP() << "the window test needs " << tools.missing;
  const fs::path game = BuildDir() / "zwerk-day";
  if (!fs::exists(game)) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";

  Scenario s;
  VirtualDisplay display(tools.path.at("Xvfb"), s.dir.path());
  if (!display.running()) GTEST_SKIP() << "no X server could be started: " << display.log();

  Background window(game, {"--data", s.base().string(), "--save-dir", s.game().string()}, s.base(),
                    s.dir.path() / "game.log");
  const std::string id = FindGameWindow(tools, window);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("game.log");

  ExpectWindowShowsTheHeadlessFrame(tools, id, s, ScriptsDir() / "main-menu.keys");
  EXPECT_TRUE(window.Running()) << s.dir.Read("game.log");

  window.Stop();
  display.Stop();
}

}  // namespace
}  // namespace zwerk::test::replay
