// The integer text form, the item rules and the file services around them.
#include <gtest/gtest.h>

#include <cerrno>

#include "device/device.h"
#include "device/integer_text.h"
#include "tests/support/file_faults.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

using test::ExitStatusOf;
using test::Ms;

std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(IntegerTextTest, SignPositionDigitsAndOneSpace) {
  EXPECT_EQ(IntegerText(450), " 450 ");
  EXPECT_EQ(IntegerText(0), " 0 ");
  EXPECT_EQ(IntegerText(-12), "-12 ");
  // This value has no positive counterpart in 16 bits, so its digits cannot be had by negating it
  // in its own type.
  EXPECT_EQ(IntegerText(-32768), "-32768 ");
  EXPECT_EQ(IntegerText(32767), " 32767 ");
}

TEST(IntegerTextTest, LinesUseFourteenColumnFields) {
  const std::int16_t flags[] = {1, 0};
  // A field is padded to 14 columns only when another follows. The size is 14 for the first, 3 for
  // " 0 " and 2 for the line end, 19 in all.
  EXPECT_EQ(FormatIntegerLine(flags), " 1 " + Spaces(11) + " 0 \r\n");
  EXPECT_EQ(FormatIntegerLine(flags).size(), 19u);

  const std::int16_t scores[] = {450, 0, 0, 0, 0};
  const std::string zeroField = " 0 " + Spaces(11);
  const std::string line = FormatIntegerLine(scores);
  EXPECT_EQ(line, " 450 " + Spaces(9) + zeroField + zeroField + zeroField + " 0 \r\n");
  // Four padded fields of 14, the last one of 3 and the line end of 2.
  EXPECT_EQ(line.size(), 61u);
}

TEST(IntegerTextTest, ItemRules) {
  struct Case {
    std::string file;
    std::size_t count;
    // No value when the file holds fewer items than asked for. Items beyond the count are ignored.
    std::optional<std::vector<std::int16_t>> expected;
  };
  using V = std::vector<std::int16_t>;
  // Blanks alone hold no item, but a bare line end is an empty one and reads as 0. A carriage
  // return with its line feed ends one line, not two, so "5\r\n\n6" has a single empty item.
  // Spaces before a comma or a line end belong to that separator and add no item.
  const Case cases[] = {
      {" 1 " + Spaces(11) + " 0 \r\n", 2, V{1, 0}},
      {"5,-3\r\n", 2, V{5, -3}},
      {"7", 1, V{7}},
      {"1 2 3 4\r\n", 5, std::nullopt},
      {"", 1, std::nullopt},
      {"    ", 1, std::nullopt},
      {"\r\n\r\n", 2, V{0, 0}},  // an empty line is an empty item: 0
      {"3 , 4", 2, V{3, 4}},     // spaces then one comma separate
      {"8\r\n9\r\n", 2, V{8, 9}},
      {"1 \x1a 2", 2, std::nullopt},  // byte 26 ends the file
      {"1 2 3 4 5 6 7", 5, V{1, 2, 3, 4, 5}},
      // A lone line feed ends a line too, as other editors write it.
      {"100\n200\n300\n400\n500\n", 5, V{100, 200, 300, 400, 500}},
      {"1\n\n2", 3, V{1, 0, 2}},
      {"3 \n4", 2, V{3, 4}},
      {"5\r\n\n6", 3, V{5, 0, 6}},
      {"7\r8", 2, V{7, 8}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIntegers(c.file, c.count), c.expected) << c.file;
}

// Enter is set for 5 s because a fatal error waits for a key. The saves and reads before it take
// no key, so it is still to come when the error needs it.
class TextFileTest : public ::testing::Test {
 protected:
  TextFileTest() : device(host, dir.path()) { host.Press(Ms(5000), "\r"); }
  test::TempDir dir;
  HeadlessHost host;
  Device device;
};

TEST_F(TextFileTest, WrittenValuesReadBack) {
  const std::int16_t values[] = {1, 0};
  device.WriteIntegers("state._dt", values);
  EXPECT_EQ(dir.Read("state._dt"), " 1 " + Spaces(11) + " 0 \r\n");
  EXPECT_EQ(device.ReadIntegers("state._dt", 2), (std::vector<std::int16_t>{1, 0}));
  // A save goes through a second file that is renamed over the old one, so after a good save the
  // folder must hold the saved file alone.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "state._dt") << "no temporary file is left behind";
}

TEST_F(TextFileTest, ReadingPastTheEndIsFatal) {
  dir.Write("hs._dt", "1 2 3 4\r\n");
  EXPECT_EQ(ExitStatusOf([&] { device.ReadIntegers("hs._dt", 5); }), 255);
  EXPECT_EQ(test::CellText(device.frame(), 2, 1, 22, 7), "Input past end of file");
}

TEST_F(TextFileTest, MissingFileIsFatal) {
  EXPECT_EQ(ExitStatusOf([&] { device.ReadIntegers("state._dt", 2); }), 255);
  EXPECT_EQ(test::CellText(device.frame(), 2, 1, 14, 7), "File not found");
}

TEST_F(TextFileTest, ReadOnlyFileIsRefusedAndKept) {
  dir.Write("hs._dt", "9 9 9 9 9\r\n");
  // A rename needs write permission on the folder, not on the file it replaces. The read-only mark
  // therefore has to be honoured by the save itself.
  test::MarkReadOnly(dir.path() / "hs._dt");
  const std::int16_t values[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(ExitStatusOf([&] { device.WriteIntegers("hs._dt", values); }), 255);
  EXPECT_EQ(dir.Read("hs._dt"), "9 9 9 9 9\r\n");
  EXPECT_EQ(test::CellText(device.frame(), 2, 1, 17, 7), "Permission denied");
}

TEST_F(TextFileTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  dir.Write("hs._dt", "9 9 9 9 9\r\n");
  // The disk fills after the first ten bytes.
  {
    // The block keeps the faults to this one save, so the old file is read back afterwards with
    // the normal calls.
    test::FileFaults disk;
    // The new line would be 61 bytes long, so the write stops within the first field. Writing over
    // the old file in place would already have lost its contents by then.
    disk.WritesFailPast(10, ENOSPC);
    const std::int16_t values[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(ExitStatusOf([&] { device.WriteIntegers("hs._dt", values); }), 255);
  }
  EXPECT_EQ(dir.Read("hs._dt"), "9 9 9 9 9\r\n");
  EXPECT_EQ(test::CellText(device.frame(), 2, 1, 9, 7), "Disk full");
}

}  // namespace
}  // namespace zwerk
