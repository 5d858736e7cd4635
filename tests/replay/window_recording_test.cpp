// A session played by hand in the window, recorded, plays again exactly:
// headless with the same trace and saved files, and in the window to the
// same last picture.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/replay/real_window.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

TEST_F(RealWindow, ARecordedSessionPlaysAgainExactly) {
  const fs::path recording = s.dir.path() / "session.keys";
  const fs::path handSaves = s.dir.path() / "by-hand";
  const fs::path handTrace = s.dir.path() / "by-hand.jsonl";
  {
    Background window(game,
                      {"--data", s.base().string(), "--save-dir", handSaves.string(), "--record",
                       recording.string(), "--trace", handTrace.string()},
                      s.base(), s.dir.path() / "by-hand.log");
    const std::string id = FindGameWindow(tools, window);
    ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("by-hand.log");
    // The intro, play, the first skater, speed 3; in the run an ollie turned
    // into a kickflip, the bail at the trash can, up again, and out.
    const std::vector<std::pair<int, std::vector<std::string>>> session = {
        {500, {"Return"}}, {500, {"Return"}},     {500, {"Return"}}, {500, {"Return"}},
        {500, {"Return"}}, {500, {"Return"}},     {300, {"Left"}},   {300, {"Left"}},
        {300, {"Return"}}, {600, {"Up", "Down"}}, {3000, {"space"}}, {1000, {"Escape"}},
    };
    for (const auto& [pause, keys] : session) {
      std::this_thread::sleep_for(milliseconds(pause));
      std::vector<std::string> args = {"key", "--delay", "60"};
      args.insert(args.end(), keys.begin(), keys.end());
      RunProgram(tools.path.at("xdotool"), args);
    }
    ASSERT_TRUE(WaitForText(handTrace, "\"at\":\"esc\"", window, 10'000))
        << s.dir.Read("by-hand.log");
    std::this_thread::sleep_for(milliseconds(1000));
    CloseWindow(tools, id);
    // Generous: a busy machine may take seconds to end a program.
    for (int i = 0; i < 300 && window.Running(); ++i)
      std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(window.Stop(), 0) << s.dir.Read("by-hand.log");
  }
  const std::vector<TraceRecord> byHand = ReadTrace(handTrace);
  const auto has = [&](const char* field) {
    for (const TraceRecord& r : byHand)
      if (r.numbers.count(field) && r[field] == 1) return true;
    return false;
  };
  ASSERT_TRUE(has("kickflipActive")) << "the session had no kickflip";
  ASSERT_TRUE(has("bail")) << "the session had no bail";

  // Headless: the recording as the replay's key script.
  std::int64_t lengthMs = 0;
  for (const auto& key : ReadTrace(handTrace)) lengthMs = std::max<std::int64_t>(lengthMs, key.t);
  const fs::path replaySaves = s.dir.path() / "replayed";
  fs::copy(s.base(), replaySaves);
  const fs::path replayTrace = s.dir.path() / "replayed.jsonl";
  const fs::path headlessShot = s.dir.path() / "headless.png";
  const RunResult replay =
      RunProgram(ReplayProgram(), {"--data", replaySaves.string(), "--keys", recording.string(),
                                   "--until", std::to_string(lengthMs + 2000), "--trace",
                                   replayTrace.string(), "--final-shot", headlessShot.string()});
  EXPECT_EQ(replay.status, 3) << replay.err << "\n" << s.dir.Read("session.keys");
  ExpectTheSamePlay(byHand, ReadTrace(replayTrace), s.dir, s.dir.Read("session.keys"));

  // The window plays the recording to the replay's last picture.
  const fs::path playTrace = s.dir.path() / "played.jsonl";
  Background player(game,
                    {"--data", s.base().string(), "--save-dir", (s.dir.path() / "played").string(),
                     "--play", recording.string(), "--trace", playTrace.string()},
                    s.base(), s.dir.path() / "played.log");
  const std::string id = FindGameWindow(tools, player);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("played.log");
  ASSERT_TRUE(WaitForText(playTrace, "\"at\":\"esc\"", player, lengthMs * 3 + 20'000));
  std::this_thread::sleep_for(milliseconds(1500));
  const fs::path shot = s.dir.path() / "played.png";
  RunProgram(tools.path.at("import"), {"-window", id, shot.string()});
  EXPECT_EQ(DifferingPixels(tools, shot, headlessShot, s.dir.path()), 0);
  player.Stop();
}

}  // namespace
}  // namespace zwerk::test::replay
