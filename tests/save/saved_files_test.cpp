// The unlock and high-score files: exact bytes, the item rules, failures, safe replacement.
#include "save/saved_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "device/integer_text.h"
#include "os/file_lock.h"
#include "tests/support/file_faults.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

using test::CellText;
using test::ExitStatusOf;

// Sends the two unlock flags and the five high scores through files in the rig's folder, comparing
// exact bytes after a write and parsed values after a read. A failing read or write ends the
// program, so those tests make the call inside ExitStatusOf, expect status 255, and then look for
// the message on the device's frame or the old bytes in the file.
std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class SavedFilesTest : public ::testing::Test {
 protected:
  SavedFilesTest() {
    rig.Press(60'000, "\r");  // answers the fatal error's key wait
  }
  test::Rig rig;
  GameState state;
};

TEST_F(SavedFilesTest, UnlockFileBytes) {
  struct Case {
    std::int16_t monk, yoxel;
    std::string bytes;
  };
  // Each number has a sign place (blank or minus), its digits and one blank. All but the last are
  // padded to 14 columns, so a one-digit pair takes 14 + 3 + 2 for the line end = 19 bytes.
  const Case cases[] = {
      {1, 0, " 1 " + Spaces(11) + " 0 \r\n"},  // the Skating Monk only: 19 bytes
      {0, 1, " 0 " + Spaces(11) + " 1 \r\n"},
      {0, 0, " 0 " + Spaces(11) + " 0 \r\n"},
  };
  for (const Case& c : cases) {
    state.monkUnlocked = c.monk;
    state.yoxelUnlocked = c.yoxel;
    // The second case clears the Monk flag that the first one saved. With no other game on the
    // folder, a write stores what it is given and is not merged with its own earlier save.
    WriteUnlockFlags(rig.device, state);
    EXPECT_EQ(rig.dir.Read(kUnlockFileName), c.bytes);
    // Reading into a second GameState shows that the flags come from the file, not from the state
    // just written.
    GameState back;
    ReadUnlockFlags(rig.device, back);
    EXPECT_EQ(back.monkUnlocked, c.monk);
    EXPECT_EQ(back.yoxelUnlocked, c.yoxel);
  }
  EXPECT_EQ(rig.dir.Read(kUnlockFileName).size(), 19u);
}

TEST_F(SavedFilesTest, HighScoreFileBytes) {
  const std::string zero = " 0 " + Spaces(11);
  struct Case {
    HighScores scores;
    std::string bytes;
  };
  const Case cases[] = {
      {{450, 0, 0, 0, 0}, " 450 " + Spaces(9) + zero + zero + zero + " 0 \r\n"},  // 61 bytes
      {{-32768, 32767, -1, 0, 12},
       "-32768 " + Spaces(7) + " 32767 " + Spaces(7) + "-1 " + Spaces(11) + zero + " 12 \r\n"},
  };
  for (const Case& c : cases) {
    WriteHighScores(rig.device, c.scores);
    EXPECT_EQ(rig.dir.Read(kHighScoreFileName), c.bytes);
    EXPECT_EQ(ReadHighScores(rig.device), c.scores);
  }
  // The loop ended on a last score of two digits, which makes 62 bytes, so the first case is
  // written again: 4 * 14 + 3 + 2 = 61.
  WriteHighScores(rig.device, {450, 0, 0, 0, 0});
  EXPECT_EQ(rig.dir.Read(kHighScoreFileName).size(), 61u);
}

TEST_F(SavedFilesTest, OtherLayoutsReadByTheItemRules) {
  struct Case {
    std::string file;
    HighScores scores;
  };
  // Commas, line ends and runs of blanks all separate items. A blank before a comma adds no empty
  // item: "8 , 9" is 8 then 9.
  const Case cases[] = {
      {"1,2,3,4,5", {1, 2, 3, 4, 5}},
      {"1\r\n2\r\n3\r\n4\r\n5\r\n", {1, 2, 3, 4, 5}},
      {"  -7   8 , 9 10 11 12 13\r\n", {-7, 8, 9, 10, 11}},  // anything after five is ignored
  };
  for (const Case& c : cases) {
    rig.dir.Write(kHighScoreFileName, c.file);
    EXPECT_EQ(ReadHighScores(rig.device), c.scores) << c.file;
  }
}

TEST_F(SavedFilesTest, HandEditedFlagsAreReadAsTheyStand) {
  struct Case {
    std::string file;
    std::int16_t monk, yoxel;
  };
  // The values are not reduced to 0 or 1; a 7 or a -3 has to come back unchanged.
  const Case cases[] = {
      {"0 0", 0, 0}, {"2 0", 2, 0}, {"0 -1", 0, -1}, {"7,9", 7, 9}, {"1\r\n-3", 1, -3},
  };
  for (const Case& c : cases) {
    rig.dir.Write(kUnlockFileName, c.file);
    ReadUnlockFlags(rig.device, state);
    EXPECT_EQ(state.monkUnlocked, c.monk) << c.file;
    EXPECT_EQ(state.yoxelUnlocked, c.yoxel) << c.file;
  }
}

TEST_F(SavedFilesTest, ReadFailures) {
  struct Case {
    const char* name;
    std::string contents;  // empty: no file at all
    std::string message;
  };
  // A file that is one item short is an error; the second flag or fifth score is not filled in as
  // zero.
  const Case cases[] = {
      {kUnlockFileName, "", "File not found"},
      {kUnlockFileName, "1 \r\n", "Input past end of file"},
      {kHighScoreFileName, "", "File not found"},
      {kHighScoreFileName, "1 2 3 4\r\n", "Input past end of file"},
  };
  for (const Case& c : cases) {
    test::Rig r;
    r.Press(60'000, "\r");
    // A new rig already has both files, holding zeros, so the missing-file cases must delete
    // theirs.
    if (c.contents.empty())
      std::filesystem::remove(r.dir.path() / c.name);
    else
      r.dir.Write(c.name, c.contents);
    const int status = ExitStatusOf([&] {
      if (std::string_view(c.name) == kUnlockFileName)
        ReadUnlockFlags(r.device, state);
      else
        ReadHighScores(r.device);
    });
    EXPECT_EQ(status, 255) << c.name << ": " << c.message;
    EXPECT_EQ(CellText(r.device.frame(), 2, 1, static_cast<int>(c.message.size()), 7), c.message);
  }
}

TEST_F(SavedFilesTest, WriteCutShortLeavesTheOldFileWhole) {
  const std::string old = " 900 " + Spaces(9) + "1 2 3 4\r\n";
  rig.dir.Write(kHighScoreFileName, old);
  // The disk fails after the first twenty bytes of the new file.
  {
    // The block destroys the fault before the file is read back. A complete new file would be 61
    // bytes, so the limit of 20 falls within its second score.
    test::FileFaults disk;
    disk.WritesFailPast(20, EIO);
    EXPECT_EQ(ExitStatusOf([&] { WriteHighScores(rig.device, {1, 1, 1, 1, 1}); }), 255);
  }
  EXPECT_EQ(rig.dir.Read(kHighScoreFileName), old);
  EXPECT_EQ(ReadHighScores(rig.device), (HighScores{900, 1, 2, 3, 4}));
}

TEST_F(SavedFilesTest, ReadOnlyUnlockFileIsRefusedAndKept) {
  rig.dir.Write(kUnlockFileName, "0 0\r\n");
  // On POSIX a rename over a read-only file can succeed, since it needs write access to the folder
  // only. A writer that replaces files that way has to check the file itself to refuse.
  test::MarkReadOnly(rig.dir.path() / kUnlockFileName);
  state.yoxelUnlocked = 1;
  EXPECT_EQ(ExitStatusOf([&] { WriteUnlockFlags(rig.device, state); }), 255);
  EXPECT_EQ(rig.dir.Read(kUnlockFileName), "0 0\r\n");
  EXPECT_EQ(CellText(rig.device.frame(), 2, 1, 17, 7), "Permission denied");
}

// A missing file is fatal to a read but not to a write.
TEST_F(SavedFilesTest, WriteCreatesAMissingFile) {
  std::filesystem::remove(rig.dir.path() / kHighScoreFileName);
  WriteHighScores(rig.device, {5, 4, 3, 2, 1});
  EXPECT_EQ(ReadHighScores(rig.device), (HighScores{5, 4, 3, 2, 1}));
}

// Another program that takes no lock (a file system without locks, a hand
// edit) saves while this save's fresh file is written: this one is made
// again from what the other wrote, never landing over it.
TEST_F(SavedFilesTest, AFileChangedBeforeTheSaveLandsIsMergedAgain) {
  const struct {
    const char* file;
    std::string theirs, saved;
    std::function<void(test::Rig&)> save;
  } cases[] = {
      {kHighScoreFileName, FormatIntegerLine(HighScores{0, 900, 0, 0, 7}),
       FormatIntegerLine(HighScores{500, 900, 0, 0, 7}),
       [](test::Rig& r) {
         WriteHighScores(r.device, ReadHighScores(r.device) = {500, 0, 0, 0, 0});
       }},
      {kUnlockFileName, FormatIntegerLine(UnlockFlags{0, 1}), FormatIntegerLine(UnlockFlags{1, 1}),
       [](test::Rig& r) {
         GameState s;
         ReadUnlockFlags(r.device, s);
         s.monkUnlocked = 1;
         WriteUnlockFlags(r.device, s);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    test::Rig r;
    {
      test::FileFaults disk;
      disk.BeforeFlushes([&] { r.dir.Write(c.file, c.theirs); });
      c.save(r);
    }
    EXPECT_EQ(r.dir.Read(c.file), c.saved);
  }
}

// A writer that changes the file under every merge is not raced for ever:
// the save gives up on the fatal-error screen, and what it wrote stays.
TEST_F(SavedFilesTest, AFileThatKeepsChangingEndsTheSaveInTheFatalError) {
  int written = 0;
  std::string last;
  {
    test::FileFaults disk;
    disk.BeforeFlushes(
        [&] {
          last = FormatIntegerLine(HighScores{static_cast<std::int16_t>(++written), 0, 0, 0, 0});
          rig.dir.Write(kHighScoreFileName, last);
        },
        1000);
    EXPECT_EQ(ExitStatusOf([&] { WriteHighScores(rig.device, {500, 0, 0, 0, 0}); }), 255);
  }
  EXPECT_EQ(rig.dir.Read(kHighScoreFileName), last);
  EXPECT_NE(test::ScreenText(rig.device.frame(), 7).find(file_io::kChangedMeanwhile),
            std::string::npos);
}

// A save that fails waits at the fatal error's prompt, for ever if no one
// answers: other games on the folder can save meanwhile.
TEST_F(SavedFilesTest, AFatalErrorsPromptHoldsNoLock) {
  std::filesystem::remove(rig.dir.path() / kHighScoreFileName);
  std::filesystem::create_directory(rig.dir.path() / kHighScoreFileName);
  std::optional<file_io::FileLock::State> atPrompt;
  rig.host.At(test::Ms(30'000), [&](const Frame&, host::Nanos) {
    atPrompt = file_io::FileLock::Try(rig.dir.path()).state();
  });
  EXPECT_EQ(ExitStatusOf([&] { WriteHighScores(rig.device, {1, 1, 1, 1, 1}); }), 255);
  EXPECT_EQ(CellText(rig.device.frame(), 2, 1, 33, 7), "Path/File access error (a folder)");
  EXPECT_EQ(atPrompt, file_io::FileLock::State::kHeld) << "another game takes the lock";
}

// A lock another game holds is waited for, said on stderr, and never gone
// without: a holder that does not let go ends the save in the fatal error.
TEST_F(SavedFilesTest, ALockHeldTooLongEndsTheSaveWithoutWriting) {
  const std::string before = rig.dir.Read(kHighScoreFileName);
  const file_io::FileLock other = file_io::FileLock::Try(rig.dir.path());
  ASSERT_TRUE(other.held());
  rig.device.SetLockPatience(400'000'000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ExitStatusOf([&] { WriteHighScores(rig.device, {500, 0, 0, 0, 0}); }), 255);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rig.dir.Read(kHighScoreFileName), before) << "nothing written without the lock";
  EXPECT_NE(err.find("zwerk-day: waiting for another game's save in " + rig.dir.path().string()),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Save folder held by another game for too long"), std::string::npos) << err;
}

}  // namespace
}  // namespace zwerk
