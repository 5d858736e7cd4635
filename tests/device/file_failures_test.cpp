// Data and saved files that cannot be read or written as they should: each
// ends in the fatal-error screen naming the cause and the file, loses nothing
// and leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <set>

#include "device/device.h"
#include "device/integer_text.h"
#include "device/mem_image.h"
#include "os/file_io.h"
#include "tests/support/child_process.h"
#include "tests/support/file_faults.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

namespace fs = std::filesystem;
using test::ExitStatusOf;
using test::Ms;

constexpr int kDefaultTextColour = 7;

std::vector<std::uint8_t> Picture(std::uint8_t colour) {
  const std::vector<std::uint8_t> pixels(Frame::kVisibleBytes, colour);
  return EncodePlainPicture(std::span<const std::uint8_t, 64000>(pixels.data(), 64000));
}

// Bytes this thread has read through system calls so far.
std::int64_t BytesReadSoFar() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  std::int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  ADD_FAILURE() << "no read count in /proc/thread-self/io";
  return 0;
}

// Files in `folder` that start with a dot: the temporary files of a save.
std::set<std::string> Hidden(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().front() == '.') names.insert(entry.path().filename());
  return names;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

struct Outcome {
  int status;
  std::string shown;
};

// A picture load or an integer read, as the game does them.
struct ReadService {
  const char* what;
  const char* file;
  std::string goodBytes;
  std::function<void(Device&)> use;
};

const ReadService kReadServices[] = {
    {"picture", "bg._dt",
     [] {
       const auto p = Picture(9);
       return std::string(p.begin(), p.end());
     }(),
     [](Device& d) { d.LoadPicture("bg._dt"); }},
    {"integer file", "state._dt", " 1             0 \r\n",
     [](Device& d) { d.ReadIntegers("state._dt", 2); }},
};

Outcome UseInFolder(const fs::path& folder, const ReadService& service) {
  HeadlessHost host;
  host.Press(Ms(5000), "\r");
  host.StopAt(Ms(60'000));
  Device device(host, folder);
  const int status = ExitStatusOf([&] { service.use(device); });
  return {status, test::ScreenText(device.frame(), kDefaultTextColour)};
}

TEST(ReadFailures, EachNamesItsCauseAndTheFile) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file, const std::string& good, test::FileFaults& disk)>
        damage;
    const char* cause;
  };
  const Case cases[] = {
      {"a folder",
       [](const fs::path& f, const std::string&, test::FileFaults&) { fs::create_directory(f); },
       "Path/File access error (a folder)"},
      {"a pipe",
       [](const fs::path& f, const std::string&, test::FileFaults&) {
         ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
       },
       "Path/File access error (a pipe)"},
      {"a loop of links",
       [](const fs::path& f, const std::string&, test::FileFaults&) {
         fs::create_symlink(f.filename().string() + ".b", f);
         fs::create_symlink(f.filename(), f.string() + ".b");
       },
       "Path/File access error (a loop of links)"},
      {"a link to a device",
       [](const fs::path& f, const std::string&, test::FileFaults&) {
         fs::create_symlink("/dev/zero", f);
       },
       "Path/File access error (a device)"},
      {"a read error",
       [](const fs::path& f, const std::string& good, test::FileFaults& disk) {
         std::ofstream(f, std::ios::binary) << good;
         disk.ReadsFail(EIO);
       },
       "Device I/O error"},
  };
  for (const ReadService& service : kReadServices)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(service.what) + " that is " + c.name);
      test::FileFaults disk;
      test::TempDir dir;
      c.damage(dir.path() / service.file, service.goodBytes, disk);
      const Outcome outcome = UseInFolder(dir.path(), service);
      EXPECT_EQ(outcome.status, 255);
      EXPECT_NE(outcome.shown.find(c.cause), std::string::npos) << outcome.shown;
      EXPECT_NE(outcome.shown.find('/' + std::string(service.file) + ' '), std::string::npos)
          << outcome.shown;
    }
}

TEST(ReadFailures, AFileThePlayerMayNotReadSaysSo) {
  for (const ReadService& service : kReadServices) {
    SCOPED_TRACE(service.what);
    test::TempDir dir;
    dir.Write(service.file, service.goodBytes);
    ::chmod((dir.path() / service.file).c_str(), 0);
    const test::ChildResult child = test::InChild([&] {
      test::BecomeThePlayer();
      const Outcome outcome = UseInFolder(dir.path(), service);
      return std::to_string(outcome.status) + " " + outcome.shown;
    });
    ASSERT_TRUE(child.exited) << "signal " << child.status;
    EXPECT_EQ(child.output.substr(0, 4), "255 ") << child.output;
    EXPECT_NE(child.output.find("Permission denied"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find(service.file), std::string::npos) << child.output;
  }
}

// A file of any size costs no more than the part the format can use.
TEST(ReadFailures, HugeFilesAreReadOnlyAsFarAsTheirFormatGoes) {
  test::TempDir dir;
  dir.Write("bg._dt", Picture(33));
  fs::resize_file(dir.path() / "bg._dt", 100'000'000);  // sparse: costs no disk
  std::string padded = " 1             0 \r\n";
  padded.resize(16 << 20, ' ');
  dir.Write("state._dt", padded);

  HeadlessHost host;
  Device device(host, dir.path());
  std::int64_t before = BytesReadSoFar();
  device.LoadPicture("bg._dt");
  EXPECT_LT(BytesReadSoFar() - before, 70'000);
  EXPECT_EQ(device.frame().bytes[63'999], 33);

  before = BytesReadSoFar();
  EXPECT_EQ(device.ReadIntegers("state._dt", 2), (std::vector<std::int16_t>{1, 0}));
  EXPECT_LT(BytesReadSoFar() - before, 2 * static_cast<std::int64_t>(kIntegerFileBound));
}

class SavedFileTest : public ::testing::Test {
 protected:
  SavedFileTest() { fs::create_directory(game()); }
  fs::path game() const { return dir.path() / "game"; }
  std::string Read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const fs::path& file, const std::string& bytes) const {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Writes the high scores as the player, in a child; its status and screen.
  test::ChildResult SaveScoresAsPlayer(const std::function<void(test::FileFaults&)>& prepare =
                                           [](test::FileFaults&) {}) const {
    return test::InChild([&] {
      test::BecomeThePlayer();
      test::FileFaults disk;
      prepare(disk);
      HeadlessHost host;
      host.Press(Ms(5000), "\r");
      Device device(host, game());
      const int status = ExitStatusOf([&] { device.WriteIntegers("hs._dt", kNewScores); });
      return std::to_string(status) + " " + test::ScreenText(device.frame(), kDefaultTextColour);
    });
  }

  static constexpr std::int16_t kNewScores[] = {1200, 0, 0, 0, 0};
  const std::string oldScores = " 500 0 0 0 0\r\n";
  const std::string newScores = FormatIntegerLine(kNewScores);
  test::TempDir dir;
};

// The temporary file is made fresh: a link planted where it would go is never
// followed, so nothing outside the game's folder is written.
TEST_F(SavedFileTest, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
  WriteFile(dir.path() / "victim", "precious");
  WriteFile(game() / "state._dt", " 0             0 \r\n");
  fs::create_symlink("../victim", game() / ".state._dt.new");
  HeadlessHost host;
  Device device(host, game());
  const std::int16_t flags[] = {0, 1};
  device.WriteIntegers("state._dt", flags);
  EXPECT_EQ(Read(dir.path() / "victim"), "precious");
  EXPECT_FALSE(fs::is_symlink(game() / "state._dt"));
  EXPECT_EQ(Read(game() / "state._dt"), FormatIntegerLine(flags));
  EXPECT_EQ(Names(game()), (std::set<std::string>{"state._dt", ".state._dt.new"}));
}

TEST_F(SavedFileTest, FailedWritesKeepTheOldFileAndLeaveNothingBehind) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& game)> setUp;  // as root, before the child
    std::function<void(test::FileFaults&)> inChild;   // as the player
    const char* cause;
  };
  const auto playersFolder = [](const fs::path& game) {
    test::GiveToPlayer(game);
    test::GiveToPlayer(game / "hs._dt");
  };
  const Case cases[] = {
      {"a full disk", playersFolder, [](test::FileFaults& disk) { disk.WritesFailPast(7, ENOSPC); },
       "Disk full"},
      {"a file-size limit", playersFolder,
       [](test::FileFaults&) {
         const rlimit limit{10, 10};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       "Disk full (file size limit)"},
      {"a failing flush", playersFolder, [](test::FileFaults& disk) { disk.FlushesFail(EIO); },
       "Device I/O error"},
      {"a read-only file",
       [&](const fs::path& game) {
         playersFolder(game);
         ::chmod((game / "hs._dt").c_str(), 0444);
       },
       [](test::FileFaults&) {}, "Permission denied"},
      {"a file and folder the player may not write",
       [](const fs::path& game) {
         ::chmod(game.c_str(), 0555);
         // Root's file is not the player's; the player's own must say so.
         if (!test::RunningAsRoot()) ::chmod((game / "hs._dt").c_str(), 0444);
       },
       [](test::FileFaults&) {}, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(game() / "hs._dt", oldScores);
    c.setUp(game());
    const test::ChildResult child = SaveScoresAsPlayer(c.inChild);
    ::chmod(game().c_str(), 0755);
    ASSERT_TRUE(child.exited) << "signal " << child.status;
    EXPECT_EQ(child.output.substr(0, 4), "255 ") << child.output;
    EXPECT_NE(child.output.find(c.cause), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("/hs._dt"), std::string::npos) << child.output;
    EXPECT_EQ(Read(game() / "hs._dt"), oldScores);
    EXPECT_EQ(Names(game()), std::set<std::string>{"hs._dt"}) << "no temporary file is left";
    fs::remove(game() / "hs._dt");
  }
}

// A saved file the player may not write is refused even where the folder would
// let it be replaced: the file of another user, in the player's own folder.
TEST_F(SavedFileTest, AnotherUsersFileIsRefusedInThePlayersFolder) {
  if (!test::RunningAsRoot()) GTEST_SKIP() << "needs root to make a file of another user";
  WriteFile(game() / "hs._dt", oldScores);
  ::chmod((game() / "hs._dt").c_str(), 0644);  // root's own, readable by all
  test::GiveToPlayer(game());
  const test::ChildResult child = SaveScoresAsPlayer();
  ASSERT_TRUE(child.exited);
  EXPECT_EQ(child.output.substr(0, 4), "255 ") << child.output;
  EXPECT_NE(child.output.find("Permission denied"), std::string::npos) << child.output;
  EXPECT_EQ(Read(game() / "hs._dt"), oldScores);
  EXPECT_EQ(Names(game()), std::set<std::string>{"hs._dt"});
}

// A shared high-score file in an installed game's folder: the player may write
// the file but not the folder. It is never written in place, where a crash
// would leave half a file: the save is refused and the file kept whole.
TEST_F(SavedFileTest, AWritableFileInAFolderThatIsNotIsRefusedAndKeptWhole) {
  WriteFile(game() / "hs._dt", oldScores);
  test::GiveToPlayer(game() / "hs._dt");
  if (!test::RunningAsRoot()) ::chmod(game().c_str(), 0555);
  struct stat before {};
  ::stat((game() / "hs._dt").c_str(), &before);
  const test::ChildResult child = SaveScoresAsPlayer();
  ::chmod(game().c_str(), 0755);
  ASSERT_TRUE(child.exited);
  EXPECT_EQ(child.output.substr(0, 4), "255 ") << child.output;
  EXPECT_NE(child.output.find("Permission denied"), std::string::npos) << child.output;
  EXPECT_EQ(Read(game() / "hs._dt"), oldScores);
  struct stat after {};
  ::stat((game() / "hs._dt").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, untouched";
  EXPECT_EQ(Names(game()), std::set<std::string>{"hs._dt"});
}

// A saved file that is a link stays one: the file it names gets the scores,
// written safely beside it.
TEST_F(SavedFileTest, ALinkedSavedFileWritesTheFileItNames) {
  const fs::path shared = dir.path() / "shared";
  fs::create_directory(shared);
  fs::create_directory(shared / "deeper");
  struct Case {
    const char* name;
    std::vector<std::pair<fs::path, fs::path>> links;  // link, what it names
    fs::path target;
  };
  const Case cases[] = {
      {"relative", {{game() / "hs._dt", "../shared/scores"}}, shared / "scores"},
      {"absolute", {{game() / "hs._dt", shared / "scores"}}, shared / "scores"},
      {"two hops",
       {{game() / "hs._dt", "../shared/link"}, {shared / "link", "deeper/scores"}},
       shared / "deeper" / "scores"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.target, oldScores);
    for (const auto& [link, names] : c.links) fs::create_symlink(names, link);
    HeadlessHost host;
    Device device(host, game());
    device.WriteIntegers("hs._dt", kNewScores);
    EXPECT_TRUE(fs::is_symlink(game() / "hs._dt"));
    EXPECT_EQ(Read(c.target), newScores);
    EXPECT_TRUE(Hidden(c.target.parent_path()).empty()) << "no temporary file is left";
    EXPECT_TRUE(Hidden(game()).empty());
    for (const auto& link : c.links) fs::remove(link.first);
    fs::remove(c.target);
  }
}

}  // namespace
}  // namespace zwerk

namespace zwerk {
namespace {

// A pid no process has now: a child's, once it has ended.
pid_t EndedPid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

// Saves killed mid-write leave their temporary files; the next save of that
// file removes those whose writer is gone, and nothing else.
TEST(StaleTemporaries, TheNextSaveRemovesThoseWhoseWriterIsGone) {
  test::TempDir dir;
  dir.Write("hs._dt", " 0 0 0 0 0\r\n");
  const std::string dead = std::to_string(EndedPid()), alive = std::to_string(::getppid());
  // This program's own id with another salt: an earlier program given the same id.
  const std::string earlier = std::to_string(::getpid());
  const std::string stale[] = {".hs._dt." + dead + "-0-123.new", ".hs._dt." + dead + "-7-9.new",
                               ".hs._dt." + earlier + "-0-16777216.new"};
  const std::string kept[] = {
      ".hs._dt." + alive + "-0-5.new",    // a save going on now, in another program
      ".state._dt." + dead + "-0-1.new",  // another file's: its own next save
      ".hs._dt.notes",
      ".hs._dt.x-0-1.new",
      "hs._dt.12-0-1.new",
      ".hs._dt.." + dead + "-0-1.new",
  };
  for (const std::string& name : stale) dir.Write(name, "half a save");
  for (const std::string& name : kept) dir.Write(name, "someone's");
  HeadlessHost host;
  Device device(host, dir.path());
  const std::int16_t scores[] = {1, 2, 3, 4, 5};
  device.WriteIntegers("hs._dt", scores);
  std::set<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert("hs._dt");
  EXPECT_EQ(Names(dir.path()), expected);
  EXPECT_EQ(dir.Read("hs._dt"), FormatIntegerLine(scores));
}

}  // namespace
}  // namespace zwerk
