// A save cut off at any point, by SIGKILL: the saved file is always the old
// one whole or the new one whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "device/device.h"
#include "device/integer_text.h"
#include "tests/support/child_process.h"
#include "tests/support/file_faults.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

namespace fs = std::filesystem;

// Every write of one byte, every flush and the rename is one step of a save.
// The child stops at a chosen step and waits there for its end.
namespace steps {
long stopAt = -1;
long taken = 0;
int reportFd = -1;
std::vector<std::string>* seen = nullptr;  // the steps' kinds, when wanted

void Step(const char* kind) {
  if (seen) seen->push_back(kind);
  if (taken++ != stopAt) return;
  const char stopped = 'S';
  if (::write(reportFd, &stopped, 1) != 1) ::_exit(2);
  for (;;) ::pause();
}
ssize_t Write(int fd, const void* bytes, std::size_t count) {
  Step("write");
  return ::write(fd, bytes, std::min<std::size_t>(count, 1));
}
// A killed process loses nothing the kernel holds, so the flushes themselves
// are left out here; only where they happen counts.
int Flush(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  Step(S_ISDIR(st.st_mode) ? "flush folder" : "flush file");
  return 0;
}
int Rename(const char* from, const char* to) {
  Step("rename");
  return ::rename(from, to);
}
void Install() {
  file_io::SystemCalls().write = Write;
  file_io::SystemCalls().fsync = Flush;
  file_io::SystemCalls().rename = Rename;
}
}  // namespace steps

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Save(const fs::path& folder, const char* name, const std::vector<std::int16_t>& values) {
  HeadlessHost host;
  Device device(host, folder);
  device.WriteIntegers(name, values);
}

TEST(PowerCut, TheFolderIsFlushedAfterTheRename) {
  test::TempDir dir;
  dir.Write("hs._dt", " 5 0 0 0 0\r\n");
  test::FileFaults restore;
  std::vector<std::string> seen;
  steps::seen = &seen;
  steps::stopAt = -1;
  steps::Install();
  Save(dir.path(), "hs._dt", {7, 0, 0, 0, 0});
  steps::seen = nullptr;
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(seen.end() - 3, seen.end()),
            (std::vector<std::string>{"flush file", "rename", "flush folder"}));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "write"),
            static_cast<long>(FormatIntegerLine(std::vector<std::int16_t>{7, 0, 0, 0, 0}).size()));
}

struct Trial {
  const char* name;
  std::vector<std::int16_t> before, after;
};

// Starts a child that saves `after` over `before` and stops at step `stopAt`;
// kills it there. Returns true when it stopped (false: it finished first).
bool KillDuringSave(const fs::path& folder, const char* name, const Trial& t, long stopAt) {
  test::Child child([&](int reportFd) {
    steps::reportFd = reportFd;
    steps::stopAt = stopAt;
    steps::taken = 0;
    steps::Install();
    Save(folder, name, t.after);
  });
  const bool stopped = child.Read(1) == "S";
  if (stopped) child.Kill();
  const test::ChildResult end = child.Wait();
  if (!stopped && !(end.exited && end.status == 0))
    ADD_FAILURE() << "the save ended with status " << end.status;
  return stopped;
}

TEST(PowerCut, AKilledSaveLeavesTheOldFileOrTheNewOneWhole) {
  std::mt19937 random(13);
  std::uniform_int_distribution<int> score(-32768, 32767);
  std::vector<std::pair<const char*, Trial>> trials;
  // Values of every width, so the files have every length the game writes.
  for (int i = 0; i < 12; ++i) {
    Trial scores{"high scores", {}, {}};
    for (int level = 0; level < 5; ++level) {
      scores.before.push_back(static_cast<std::int16_t>(score(random) >> (i % 4 * 4)));
      scores.after.push_back(static_cast<std::int16_t>(score(random) >> ((i + 1) % 4 * 4)));
    }
    trials.push_back({"hs._dt", scores});
    trials.push_back({"state._dt", Trial{"unlock flags",
                                         {static_cast<std::int16_t>(i & 1),
                                          static_cast<std::int16_t>(i >> 1 & 1)},
                                         {static_cast<std::int16_t>(i % 3), 1}}});
  }

  int kills = 0;
  for (const auto& [name, trial] : trials) {
    SCOPED_TRACE(trial.name);
    test::TempDir dir;
    const std::string before = FormatIntegerLine(trial.before);
    const std::string after = FormatIntegerLine(trial.after);
    for (long stopAt = 0;; ++stopAt) {
      dir.Write(name, before);
      const bool killed = KillDuringSave(dir.path(), name, trial, stopAt);
      const std::string now = Read(dir.path() / name);
      EXPECT_TRUE(now == before || now == after) << "killed at step " << stopAt << ": " << now;
      if (!killed) {
        EXPECT_EQ(now, after);
        EXPECT_GE(stopAt, static_cast<long>(after.size()) + 3) << "every byte was a step";
        break;
      }
      ++kills;
      for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename() != name) fs::remove(entry.path());  // the killed save's
    }
  }
  EXPECT_GE(kills, 1000);
  RecordProperty("kills", kills);
}

}  // namespace
}  // namespace zwerk
