// Files written as the game plays: a write that fails is told once and ends
// that file's writing; a reader gone from a pipe is told once and is no
// failure of ours; a file that could not be opened is named.
#include "recording/output_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "tests/support/test_support.h"

namespace zwerk::recording {
namespace {

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

// Writes many flushed records, as the window's trace does.
void WriteRecords(OutputFile& file, int count) {
  for (int i = 0; i < count; ++i) file.stream() << std::string(300, 'x') << '\n' << std::flush;
}

TEST(OutputFileTest, AFullDiskIsToldOnceAndMarksTheFileFailed) {
  OutputFile file("zwerk-day", "--trace", "/dev/full");
  testing::internal::CaptureStderr();
  WriteRecords(file, 100);
  file.Close();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(file.failed());
  EXPECT_EQ(Count(err, "zwerk-day: --trace /dev/full: Disk full"), 1u) << err;
  EXPECT_EQ(Count(err, "\n"), 1u) << err;
}

TEST(OutputFileTest, APipeWhoseReaderHasGoneIsToldOnceButIsNoFailure) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const auto old = ::signal(SIGPIPE, SIG_IGN);  // as the programs set it
  {
    OutputFile file("zwerk-replay", "--trace", "/proc/self/fd/" + std::to_string(ends[1]));
    testing::internal::CaptureStderr();
    WriteRecords(file, 100);
    file.Close();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(file.failed());
    EXPECT_EQ(Count(err, "its reader has gone"), 1u) << err;
  }
  ::signal(SIGPIPE, old);
  ::close(ends[1]);
}

TEST(OutputFileTest, WhatCannotBeWrittenIsNamedWithoutTouchingIt) {
  test::TempDir dir;
  dir.Write("kept", "precious");
  EXPECT_EQ(WhyNotWritable(dir.path() / "kept"), "");
  EXPECT_EQ(WhyNotWritable(dir.path() / "new"), "");
  EXPECT_EQ(WhyNotWritable(dir.path()), "a folder");
  EXPECT_EQ(WhyNotWritable(dir.path() / "missing" / "x"), "File not found");
  EXPECT_EQ(dir.Read("kept"), "precious");
  EXPECT_FALSE(dir.Exists("new"));
  try {
    OutputFile file("zwerk-day", "--record", dir.path() / "missing" / "x");
    ADD_FAILURE() << "opened";
  } catch (const OutputError& e) {
    EXPECT_EQ(
        std::string(e.what()),
        "zwerk-day: --record " + (dir.path() / "missing" / "x").string() + ": File not found");
  }
}

}  // namespace
}  // namespace zwerk::recording
