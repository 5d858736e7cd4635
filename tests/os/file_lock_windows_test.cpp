// The save lock as Windows takes it: one holder at a time, a waiter that gives
// up within seconds rather than never saving, and nothing left in the folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "os/file_lock.h"
#include "tests/support/test_support.h"

namespace zwerk::file_io {
namespace {

TEST(WindowsSaveLock, OneHolderAtATimeAndNothingLeftBehind) {
  test::TempDir dir;
  {
    const FileLock first(dir.path());
    ASSERT_TRUE(first.held());
    // Locks are the handle's: a second one waits its few seconds, then saves unlocked.
    const FileLock second(dir.path());
    EXPECT_FALSE(second.held());
  }
  const FileLock again(dir.path());
  EXPECT_TRUE(again.held()) << "let go when its holder ended";
}

TEST(WindowsSaveLock, TheFolderIsLeftAsItWas) {
  test::TempDir dir;
  { const FileLock lock(dir.path()); }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  const FileLock none(dir.path() / "no such folder");
  EXPECT_FALSE(none.held()) << "a folder that is not there takes no lock";
}

}  // namespace
}  // namespace zwerk::file_io
