// The replay driver against what the world throws at it: paths that cannot
// be looked at, outputs that fill up or lose their reader, file-size limits.
// Each ends in one message and the status its help gives, never a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "tests/replay/replay_support.h"
#include "tests/support/child_process.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

// Into a ride at speed 1, which then goes on until the time limit.
void StartARide(Scenario& s) {
  PassIntro(s.keys);
  s.keys.After(500, "Enter");  // main menu: play
  s.keys.After(500, "Enter");  // select: Wex
  s.keys.After(300, "Enter");  // speed 1
  s.dir.Write("run.keys", s.keys.Text());
}

std::vector<std::string> RideArgs(const Scenario& s, std::int64_t moreMs) {
  return {"--data",  s.base().string(),
          "--keys",  s.keysFile.string(),
          "--until", std::to_string(s.keys.last() + moreMs)};
}

TEST(ReplayFaults, DataPathsThatCannotBeLookedAtAreBadArguments) {
  TempDir dir;
  fs::create_symlink("loop", dir.path() / "loop");
  for (const fs::path& bad :
       {dir.path() / "loop" / "x", dir.path() / std::string(5000, 'a'), dir.path() / "x\x1b[2J"}) {
    const RunResult run = RunProgram(ReplayProgram(), {"--data", bad.string()});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err.rfind("zwerk-replay: no data folder ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_LT(run.err.size(), 800u) << run.err;
  }
}

TEST(ReplayFaults, FatalErrorsAreToldAsTheReplaysOwn) {
  TempDir dir;
  WriteFixtureData(dir);
  fs::remove(dir.path() / "qel._dt");  // the first splash
  const RunResult run =
      RunProgram(ReplayProgram(), {"--data", dir.path().string(), "--until", "2000"});
  EXPECT_EQ(run.err.rfind("zwerk-replay: File not found: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find("zwerk-day"), std::string::npos) << run.err;
}

TEST(ReplayFaults, ATraceOnAFullDiskIsToldOnceAndEndsWithStatusOne) {
  Scenario s;
  StartARide(s);
  std::vector<std::string> args = RideArgs(s, 5000);
  args.insert(args.end(), {"--trace", "/dev/full"});
  const RunResult run = RunProgram(ReplayProgram(), args);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(Count(run.err, "--trace /dev/full: Disk full"), 1u) << run.err;
}

// A file-size limit ends neither the first start's copies nor the trace by
// its signal: each write fails and is told, and nothing half-made is left.
TEST(ReplayFaults, AFileSizeLimitIsAFailingWriteNotAKill) {
  Scenario s;
  StartARide(s);
  const struct {
    const char* what;
    rlim_t limit;
    int status;
    const char* says;
  } cases[] = {
      // The script's next key answers the fatal error.
      {"the fresh high scores (61 bytes) too large", 40, 255, "File too large"},
      {"the trace too large", 8192, 1, "--trace"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path save = s.dir.path() / "saves", trace = s.dir.path() / "limited.jsonl";
    fs::remove_all(save);
    std::vector<std::string> args = RideArgs(s, 3000);
    args.insert(args.end(), {"--save-dir", save.string(), "--trace", trace.string()});
    const ChildResult child = InChild([&] {
      const rlimit limit{c.limit, c.limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      const RunResult run = RunProgram(ReplayProgram(), args);
      return std::to_string(run.status) + " " + run.err;
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.output.substr(0, child.output.find(' ')), std::to_string(c.status))
        << child.output;
    EXPECT_NE(child.output.find(c.says), std::string::npos) << child.output;
    if (fs::exists(save)) {
      for (const auto& entry : fs::directory_iterator(save))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left " << entry.path();
    }
  }
}

// The trace's reader goes away part way: one message, and the game plays on
// to its end.
TEST(ReplayFaults, ATracePipeWhoseReaderHasGoneEndsTheTraceNotTheGame) {
  Scenario s;
  StartARide(s);
  const fs::path fifo = s.dir.path() / "trace.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char bytes[2000];
    std::size_t got = 0;
    while (fd >= 0 && got < sizeof bytes) {
      const ssize_t n = ::read(fd, bytes, sizeof bytes - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (fd >= 0) ::close(fd);
  });
  // A minute of riding writes far more than a pipe holds, so the game is
  // still writing when the reader goes, however the two are scheduled.
  std::vector<std::string> args = RideArgs(s, 60'000);
  args.insert(args.end(), {"--trace", fifo.string()});
  const RunResult run = RunProgram(ReplayProgram(), args);
  reader.join();
  EXPECT_EQ(run.status, 3) << "the time limit ended it: " << run.err;
  EXPECT_EQ(Count(run.err, "reader has gone"), 1u) << run.err;
}

// The standard output is one of the driver's outputs: on a full disk, whatever
// printed to it (the help, a screen asked for, the last one), the driver
// fails as for its trace, with one line.
TEST(ReplayFaults, AStandardOutputOnAFullDiskIsToldOnceAndEndsWithStatusOne) {
  Scenario s;
  const std::string data = s.base().string();
  const std::vector<std::vector<std::string>> cases = {
      {"--help"},
      {"--data", data, "--until", "500", "--final-text"},
      {"--data", data, "--until", "500", "--text", "100", "--text", "200", "--final-text"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    const RunResult run = RunProgram(ReplayProgram(), args, "/dev/full");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(Count(run.err, "zwerk-replay: the standard output: Disk full"), 1u) << run.err;
    EXPECT_EQ(Count(run.err, "\n"), 1u) << run.err;
  }
}

// A reader of the screens that leaves part way is no failure: said once,
// and the game plays on to its end.
TEST(ReplayFaults, AStandardOutputWhoseReaderHasGoneEndsTheOutputNotTheGame) {
  Scenario s;
  const fs::path fifo = s.dir.path() / "out.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char bytes[2000];
    if (fd >= 0) {
      [[maybe_unused]] const ssize_t n = ::read(fd, bytes, sizeof bytes);
      ::close(fd);
    }
  });
  // Far more screens than a pipe holds, so the driver is still printing when
  // the reader goes.
  std::vector<std::string> args = {"--data", s.base().string(), "--until", "20000"};
  for (int ms = 100; ms < 20'000; ms += 100)
    args.insert(args.end(), {"--text", std::to_string(ms)});
  const RunResult run = RunProgram(ReplayProgram(), args, fifo);
  reader.join();
  EXPECT_EQ(run.status, 3) << "the time limit ended it: " << run.err;
  EXPECT_EQ(Count(run.err, "zwerk-replay: the standard output: its reader has gone"), 1u)
      << run.err;
}

}  // namespace
}  // namespace zwerk::test::replay
