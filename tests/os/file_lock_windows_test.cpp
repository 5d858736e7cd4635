// The save lock as Windows takes it: one holder at a time, a try that never
// waits (the device decides how long to), and nothing left in the folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "os/file_lock.h"
#include "tests/support/test_support.h"

namespace zwerk::file_io {
namespace {

TEST(WindowsSaveLock, OneHolderAtATimeAndNothingLeftBehind) {
  test::TempDir dir;
  {
    const FileLock first = FileLock::Try(dir.path());
    ASSERT_TRUE(first.held());
    // Locks are the handle's: a second try finds it taken.
    EXPECT_EQ(FileLock::Try(dir.path()).state(), FileLock::State::kBusy);
  }
  FileLock again = FileLock::Try(dir.path());
  EXPECT_TRUE(again.held()) << "let go when its holder ended";
  again.Release();
  EXPECT_TRUE(FileLock::Try(dir.path()).held()) << "let go when released";
}

TEST(WindowsSaveLock, TheFolderIsLeftAsItWas) {
  test::TempDir dir;
  { const FileLock lock = FileLock::Try(dir.path()); }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(FileLock::Try(dir.path() / "no such folder").state(), FileLock::State::kNoLocks)
      << "a folder that is not there has no lock to wait for";
}

}  // namespace
}  // namespace zwerk::file_io
