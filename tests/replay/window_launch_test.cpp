// The window against what comes from outside while it opens and plays: an
// icon that is no icon, the end signals (also while the window opens), and
// a screenshot that has nowhere to go.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>

#include "host/window_icon.h"
#include "tests/replay/real_window.h"
#include "tests/support/child_process.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// What a signal does in the programs this test starts, put back afterwards:
// a shell's background job, or nohup, starts a program with some ignored.
class InheritedSignal {
 public:
  InheritedSignal(int number, void (*disposition)(int))
      : number_(number), before_(std::signal(number, disposition)) {}
  ~InheritedSignal() { std::signal(number_, before_); }
  InheritedSignal(const InheritedSignal&) = delete;
  InheritedSignal& operator=(const InheritedSignal&) = delete;

 private:
  int number_;
  void (*before_)(int);
};

// Waits up to `limitMs` for the program to end by itself; its status, or -1
// (killed) when it had to be stopped.
int EndedStatus(Background& program, int limitMs = 30'000) {
  for (int waited = 0; waited < limitMs && program.Running(); waited += 100)
    std::this_thread::sleep_for(milliseconds(100));
  if (program.Running()) {
    ADD_FAILURE() << "still running";
    program.Signal(SIGKILL);
  }
  return program.Stop();
}

// True once the process has a socket open: it is talking to the display.
bool HasASocket(int pid) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const fs::path target = fs::read_symlink(fd.path(), ec);
    if (!ec && target.string().rfind("socket:", 0) == 0) return true;
  }
  return false;
}

fs::path SettingsFile(const Scenario& s) { return s.dir.path() / "config/zwerk-day/settings.ini"; }

TEST_F(RealWindow, AnIconThatIsNoIconIsOneWarningAndTheGamePlays) {
  // A copy of the art for the window; the replay it is held against reads
  // no icon.
  const fs::path art = s.dir.path() / "art", icon = art / host::kWindowIconFile;
  fs::copy(s.base(), art);
  const std::string whole = ReadFile(icon);
  ASSERT_EQ(whole.size(), host::kWindowIconBytes);
  const auto write = [&](const std::string& bytes) {
    s.dir.Write("art/" + icon.filename().string(), bytes);
  };
  const struct {
    const char* what;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      // Opened as a plain file is, a pipe waits for a writer for ever.
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(icon.c_str(), 0644), 0); }, "(a pipe)"},
      {"a folder", [&] { fs::create_directory(icon); }, "(a folder)"},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", icon); }, "(a device)"},
      {"cut short", [&] { write(whole.substr(0, 999)); }, "999 bytes"},
      {"one byte too long", [&] { write(whole + "\x7f"); }, "larger than"},
      {"missing", [] {}, "File not found"},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(icon);
    c.make();
    const fs::path log = s.dir.path() / "game.log";
    Background window(game, {"--data", art.string(), "--save-dir", s.game().string()}, art, log);
    const std::string id = FindGameWindow(tools, window);
    ASSERT_FALSE(id.empty()) << "no game window: " << ReadFile(log);
    // The game plays: once is enough to see it.
    if (std::exchange(first, false))
      ExpectWindowShowsTheHeadlessFrame(tools, id, s, ScriptsDir() / "main-menu.keys");
    else
      std::this_thread::sleep_for(milliseconds(500));
    EXPECT_TRUE(window.Running()) << ReadFile(log);
    EXPECT_EQ(ReadFile(log).rfind("zwerk-day: no window icon: " + icon.string() + ": ", 0), 0u)
        << ReadFile(log);
    EXPECT_NE(ReadFile(log).find(c.says), std::string::npos) << ReadFile(log);
    EXPECT_EQ(Count(ReadFile(log), "\n"), 1u) << "the one warning only: " << ReadFile(log);
    EXPECT_EQ(window.Stop(), 128 + SIGTERM) << ReadFile(log);
  }
}

// Each end signal ends the game as the window's close does: its settings
// kept, the status 128 + the signal's number. One ignored when the game
// started (nohup) stays ignored.
TEST_F(RealWindow, EndSignalsEndTheGameAsACloseDoes) {
  const struct {
    int number;
    void (*disposition)(int);
  } cases[] = {
      {SIGTERM, SIG_DFL},
      {SIGINT, SIG_DFL},
      {SIGHUP, SIG_DFL},
      {SIGHUP, SIG_IGN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.number)) + (c.disposition == SIG_IGN ? ", ignored" : ""));
    fs::remove(SettingsFile(s));
    const fs::path log = s.dir.path() / "game.log";
    std::unique_ptr<Background> window;
    {
      const InheritedSignal inherited(c.number, c.disposition);
      window = std::make_unique<Background>(
          game,
          std::vector<std::string>{"--data", s.base().string(), "--save-dir", s.game().string()},
          s.base(), log);
    }
    ASSERT_FALSE(FindGameWindow(tools, *window).empty()) << "no game window: " << ReadFile(log);
    window->Signal(c.number);
    if (c.disposition == SIG_IGN) {
      std::this_thread::sleep_for(milliseconds(1500));
      EXPECT_TRUE(window->Running()) << ReadFile(log);
      EXPECT_FALSE(fs::exists(SettingsFile(s)));
      window->Signal(SIGTERM);
      EXPECT_EQ(EndedStatus(*window), 128 + SIGTERM) << ReadFile(log);
    } else {
      EXPECT_EQ(EndedStatus(*window), 128 + c.number) << ReadFile(log);
    }
    EXPECT_NE(ReadFile(SettingsFile(s)).find("[window]"), std::string::npos)
        << "the window's settings are kept";
  }
}

// A signal that comes while the window is still opening (a display slow to
// answer) waits for the window, then ends the game as a close does; before,
// the window took it for the player's close, and the game ended with 0.
TEST_F(RealWindow, AnEndSignalWhileTheWindowOpensEndsTheGameAsACloseDoes) {
  const fs::path log = s.dir.path() / "game.log";
  display->Pause();
  Background window(game, {"--data", s.base().string(), "--save-dir", s.game().string()}, s.base(),
                    log);
  for (int i = 0; i < 300 && window.Running() && !HasASocket(window.pid()); ++i)
    std::this_thread::sleep_for(milliseconds(100));
  std::this_thread::sleep_for(milliseconds(300));  // well into the display's greeting
  window.Signal(SIGTERM);
  std::this_thread::sleep_for(milliseconds(300));
  display->Resume();
  EXPECT_EQ(EndedStatus(window), 128 + SIGTERM) << ReadFile(log);
  EXPECT_NE(ReadFile(SettingsFile(s)).find("[window]"), std::string::npos)
      << "the window's settings are kept";
}

// A picture that cannot be written is said where the player looks, as a
// saved one's name is, and the game goes on.
TEST_F(RealWindow, AScreenshotThatCannotBeWrittenIsSaidInTheWindowsTitle) {
  const fs::path pictures = s.dir.path() / "pictures";
  const ScopedVariable variable("XDG_PICTURES_DIR", pictures.c_str());
  const struct {
    const char* what;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"the game's folder there a file",
       [&] {
         fs::create_directories(pictures);
         s.dir.Write("pictures/zwerk-day", "notes");
       },
       "no screenshot: "},
      {"the pictures folder a file", [&] { s.dir.Write("pictures", "notes"); },
       "no screenshot: Not a directory"},
      // Root writes into any folder: the screenshot's own test holds this one as a player.
      {RunningAsRoot() ? nullptr : "a read-only folder",
       [&] {
         fs::create_directories(pictures / "zwerk-day");
         fs::permissions(pictures / "zwerk-day", fs::perms::owner_read | fs::perms::owner_exec);
       },
       "no screenshot: Permission denied"},
  };
  for (const auto& c : cases) {
    if (!c.what) continue;
    SCOPED_TRACE(c.what);
    fs::remove_all(pictures);
    c.make();
    const fs::path log = s.dir.path() / "game.log";
    Background window(game, {"--data", s.base().string(), "--save-dir", s.game().string()},
                      s.base(), log);
    const std::string id = FindGameWindow(tools, window);
    ASSERT_FALSE(id.empty()) << "no game window: " << ReadFile(log);
    std::this_thread::sleep_for(milliseconds(500));
    RunProgram(tools.path.at("xdotool"), {"key", "F12"});
    std::string title;
    for (int i = 0; i < 50 && title.rfind("Zwerk Day - ", 0) != 0; ++i) {
      std::this_thread::sleep_for(milliseconds(100));
      title = RunProgram(tools.path.at("xdotool"), {"getwindowname", id}).out;
    }
    EXPECT_EQ(title.rfind(std::string("Zwerk Day - ") + c.says, 0), 0u) << title << ReadFile(log);
    EXPECT_EQ(Count(ReadFile(log), "zwerk-day: no screenshot: "), 1u) << ReadFile(log);
    EXPECT_TRUE(window.Running()) << ReadFile(log);
    EXPECT_EQ(window.Stop(), 128 + SIGTERM) << ReadFile(log);
    if (fs::is_directory(pictures / "zwerk-day")) {
      EXPECT_TRUE(fs::is_empty(pictures / "zwerk-day")) << "no part of a picture is left";
    }
  }
}

}  // namespace
}  // namespace zwerk::test::replay
