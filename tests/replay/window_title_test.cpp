// The window's title says what the page's line under the picture says: what
// the game waits for, and for a few seconds a notice over it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/replay/real_window.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class WindowTitle : public RealWindow {
 protected:
  std::string Title() const {
    return RunProgram(tools.path.at("xdotool"), {"getwindowname", id}).out;
  }
  // The title once it is `want`, or the last one read within `ms`.
  std::string TitleBecomes(const std::string& want, int ms) const {
    std::string seen = Title();
    for (int waited = 0; seen != want && waited < ms; waited += 50) {
      std::this_thread::sleep_for(milliseconds(50));
      seen = Title();
    }
    return seen;
  }
  void Press(const char* key) const { RunProgram(tools.path.at("xdotool"), {"key", key}); }

  std::string id;
};

TEST_F(WindowTitle, APauseSaysSpaceRidesOnAndAScreenshotsTwoFilesSayTheirNamesAWhileOverIt) {
  const fs::path pictures = s.dir.path() / "pictures";
  const ScopedVariable folder("XDG_PICTURES_DIR", pictures.c_str());
  const fs::path log = s.dir.path() / "game.log";
  Background window(game, {"--data", s.base().string(), "--save-dir", s.game().string()}, s.base(),
                    log);
  id = FindGameWindow(tools, window);
  ASSERT_FALSE(id.empty()) << "no game window: " << ReadFile(log);

  // The intro waits for a key, as the page's line says; the ride does not.
  EXPECT_EQ(TitleBecomes(kKeyWaitTitle, 3000), kKeyWaitTitle);
  std::string script;
  for (int i = 0; i < 7; ++i) script += "500 Enter\n";
  s.dir.Write("ride.keys", script);
  PlayScriptInWindow(tools, s.dir.path() / "ride.keys", s.keys);
  EXPECT_EQ(TitleBecomes("Zwerk Day\n", 2000), "Zwerk Day\n") << "riding";
  std::this_thread::sleep_for(milliseconds(600));
  EXPECT_EQ(Title(), "Zwerk Day\n") << "still riding, between its frames' waits";

  Press("space");
  EXPECT_EQ(TitleBecomes(kKeyWaitTitle, 3000), kKeyWaitTitle) << "paused";

  Press("F12");
  std::vector<fs::path> files;
  for (int i = 0; i < 30 && files.size() < 2; ++i, std::this_thread::sleep_for(milliseconds(100))) {
    files.clear();
    if (fs::is_directory(pictures / "zwerk-day"))
      for (const auto& entry : fs::directory_iterator(pictures / "zwerk-day"))
        files.push_back(entry.path());
  }
  ASSERT_EQ(files.size(), 2u) << ReadFile(log);
  const fs::path& plain = files[0].stem().string().ends_with("-4x3") ? files[1] : files[0];
  const std::string notice = "Zwerk Day - saved " + plain.filename().string() + " and " +
                             plain.stem().string() + "-4x3.png\n";
  EXPECT_EQ(TitleBecomes(notice, 2000), notice);
  // The notice has its few seconds, then the pause says what it waits for again.
  std::this_thread::sleep_for(milliseconds(2000));
  EXPECT_EQ(Title(), notice) << "the hint does not push the notice away";
  EXPECT_EQ(TitleBecomes(kKeyWaitTitle, 4000), kKeyWaitTitle);

  Press("space");
  EXPECT_EQ(TitleBecomes("Zwerk Day\n", 2000), "Zwerk Day\n") << "riding on";
  EXPECT_TRUE(window.Running()) << ReadFile(log);
  window.Stop();
}

}  // namespace
}  // namespace zwerk::test::replay
