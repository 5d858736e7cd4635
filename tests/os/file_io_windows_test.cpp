// The safe save and the plain reads as Windows does them.
#include <gtest/gtest.h>
#include <windows.h>
// <windows.h> makes the name the system's; here it is the device's.
#undef ReplaceFile

#include <string>
#include <vector>

#include "os/file_io.h"
#include "tests/support/test_support.h"

namespace zwerk::file_io {
namespace {

namespace fs = std::filesystem;

// A directory iterator promises no order, so the result can be compared directly only while the
// folder holds a single entry, as in these tests. More entries would need sorting first.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

TEST(WindowsFiles, WhatIsNotAPlainFileIsNamedForWhatItIs) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "folder");
  const struct {
    fs::path path;
    std::string cause;
  } cases[] = {
      {dir.path() / "missing", "File not found"},
      {dir.path() / "no" / "such" / "folder", "File not found"},
      {dir.path() / "folder", "Path/File access error (a folder)"},
      {"NUL", "Path/File access error (a device)"},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bytes;
    FileStamp stamp;
    // The cause comes back as text, and an empty one means success. Reading and stamping must give
    // the same cause for the same path, so both are held against one table.
    EXPECT_EQ(ReadPlainFile(c.path, 100, bytes), c.cause) << c.path;
    EXPECT_EQ(StampOf(c.path, stamp), c.cause) << c.path;
  }
}

TEST(WindowsFiles, AReplacedFileHasTheNewBytesANewStampAndNoTemporaryBeside) {
  test::TempDir dir;
  const fs::path file = dir.path() / "hs._dt";
  ASSERT_EQ(ReplaceFile(file, "old"), "") << "a new file";
  FileStamp before, after;
  ASSERT_EQ(StampOf(file, before), "");
  EXPECT_EQ(before.size, 3);
  ASSERT_EQ(ReplaceFile(file, "the new one"), "");
  std::vector<std::uint8_t> bytes;
  // This stamp comes from the read itself, while the earlier one came from StampOf, so the two
  // ways of getting a stamp are compared with each other.
  ASSERT_EQ(ReadPlainFile(file, 100, bytes, &after), "");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "the new one");
  EXPECT_NE(after, before);
  EXPECT_EQ(after.size, 11);
  // The folder's whole content is compared, so a temporary file left by either of the two saves
  // would show, whatever its name.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"hs._dt"});
}

// Another program holding the file without letting it be replaced.
TEST(WindowsFiles, AFileHeldOpenIsRefusedAndKeptWhole) {
  test::TempDir dir;
  const fs::path file = dir.path() / "hs._dt";
  ASSERT_EQ(ReplaceFile(file, "old"), "");
  // FILE_SHARE_DELETE is left out on purpose. Others may still read and write the file, but
  // Windows refuses to delete it or rename over it while this handle is open, and that is what the
  // replacement runs into.
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // An EXPECT, not an ASSERT: a failed ASSERT would return at once and leave the handle open.
  EXPECT_EQ(ReplaceFile(file, "new"), "Permission denied");
  CloseHandle(held);
  EXPECT_EQ(test::ReadFile(file), "old");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"hs._dt"}) << "no temporary left";
}

}  // namespace
}  // namespace zwerk::file_io
