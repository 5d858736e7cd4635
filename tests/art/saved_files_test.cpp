// The fresh saved files: their exact text form, and that a player's files survive.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tools/art/data_set.h"

namespace zwerk::art::test {
namespace {

std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(SavedFiles, FreshOnesHoldZerosInTheGamesTextForm) {
  // Each item is 14 characters, a number with a blank on either side and 11 blanks of padding. The
  // last number has no padding but a line end, 5 characters, so state is 14 + 5 = 19 and hs is 4 *
  // 14 + 5 = 61.
  const std::string zero_item = " 0 " + Spaces(11);
  const std::string state = zero_item + " 0 \r\n";
  const std::string hs = zero_item + zero_item + zero_item + zero_item + " 0 \r\n";
  // These check the expected strings themselves, so that a slip in building them is not mistaken
  // for a wrong file.
  ASSERT_EQ(state.size(), 19u);
  ASSERT_EQ(hs.size(), 61u);
  zwerk::test::TempDir dir;
  const WriteReport report = WriteDataDirectory(dir.path());
  EXPECT_EQ(dir.Read("state._dt"), state);
  EXPECT_EQ(dir.Read("hs._dt"), hs);
  EXPECT_EQ(report.saved_written.size(), 2u);
  EXPECT_EQ(report.art_files, 76);
}

TEST(SavedFiles, ExistingOnesAreNeverReplaced) {
  zwerk::test::TempDir dir;
  const std::string unlocked = " 1 " + Spaces(11) + " 1 \r\n";
  const std::string scores = " 4500 ";  // hand-edited, but the player's
  dir.Write("state._dt", unlocked);
  dir.Write("hs._dt", scores);
  // Three bytes stand in for an outdated art file; its size at the end shows whether it was
  // replaced.
  dir.Write("bg._dt", std::string("old"));
  const WriteReport report = WriteDataDirectory(dir.path());
  EXPECT_EQ(dir.Read("state._dt"), unlocked);
  EXPECT_EQ(dir.Read("hs._dt"), scores);
  // The report must agree with the disk: both files are listed as kept and none as written.
  EXPECT_EQ(report.saved_kept.size(), 2u);
  EXPECT_TRUE(report.saved_written.empty());
  // Art files, unlike saved ones, are always rewritten.
  EXPECT_EQ(dir.Read("bg._dt").size(), 7u + 64000u);
}

// Each saved file is decided on its own, so the presence of one must not stop the other from being
// created.
TEST(SavedFiles, OnlyTheMissingOneIsWritten) {
  zwerk::test::TempDir dir;
  dir.Write("hs._dt", std::string(" 77 \r\n"));
  const WriteReport report = WriteDataDirectory(dir.path());
  EXPECT_EQ(dir.Read("hs._dt"), " 77 \r\n");
  EXPECT_EQ(dir.Read("state._dt"), " 0 " + Spaces(11) + " 0 \r\n");
  // Stops the test before the element is read if the list is empty.
  ASSERT_EQ(report.saved_written.size(), 1u);
  EXPECT_EQ(report.saved_written[0], "state._dt");
}

}  // namespace
}  // namespace zwerk::art::test
