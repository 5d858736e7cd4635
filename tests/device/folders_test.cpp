// The two folders: the player's saved files in one, the art in the other, and
// fatal messages that name the file with its folder.
#include <gtest/gtest.h>

#include <functional>

#include "device/device.h"
#include "device/mem_image.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

namespace fs = std::filesystem;
using test::ExitStatusOf;
using test::Ms;

// A device on two fresh folders, art first and save second, as its constructor takes them. Enter
// is queued at 5000 ms before a test acts, ready for a fatal screen that waits for a key.
struct TwoFolders {
  TwoFolders() : device(host, art.path(), save.path()) { host.Press(Ms(5000), "\r"); }
  // The text printed from row 2 on in the default colour, rows of 40 cells joined.
  std::string Shown(std::size_t length) const {
    std::string text;
    // Takes whole rows until there is enough text, then cuts: a length of 90 reads rows 2 to 4,
    // 120 cells, and keeps the first 90. If row 25 comes first the result is shorter, and the
    // caller's comparison fails.
    for (int row = 2; text.size() < length && row <= 25; ++row)
      text += test::CellText(device.frame(), row, 1, 40, 7);
    return text.substr(0, length);
  }
  // Members are built in this order and destroyed in reverse: the folders and the host must exist
  // before the device that is given them, and outlast it.
  test::TempDir art, save;
  HeadlessHost host;
  Device device;
};

TEST(DeviceFolders, SavedFilesLiveInTheSaveFolderAndEveryOtherFileInTheArtFolder) {
  TwoFolders f;
  // The same three names exist in both folders with different numbers, so the values read tell
  // which folder was used: 7s for art, 1 to 5 for save.
  for (const char* name : {"state._dt", "hs._dt", "notes._dt"}) {
    f.art.Write(name, "7 7 7 7 7\r\n");
    f.save.Write(name, "1 2 3 4 5\r\n");
  }
  using V = std::vector<std::int16_t>;
  EXPECT_EQ(f.device.ReadIntegers("state._dt", 2), (V{1, 2}));
  EXPECT_EQ(f.device.ReadIntegers("hs._dt", 5), (V{1, 2, 3, 4, 5}));
  // This name is not one of the saved files, so the copy in the save folder is passed over.
  EXPECT_EQ(f.device.ReadIntegers("notes._dt", 1), (V{7}));

  const std::int16_t scores[] = {9, 0, 0, 0, 0};
  f.device.WriteIntegers("hs._dt", scores);
  // Reading the scores back through the device shows that saving and reading agree on the folder.
  EXPECT_EQ(f.device.ReadIntegers("hs._dt", 5), (V{9, 0, 0, 0, 0}));
  EXPECT_EQ(f.art.Read("hs._dt"), "7 7 7 7 7\r\n") << "the art folder's copy is left alone";
  EXPECT_FALSE(f.art.Exists(".hs._dt.new"));
  EXPECT_FALSE(f.save.Exists(".hs._dt.new"));

  const std::vector<std::uint8_t> picture =
      EncodeMemImage({kFrameSegment, 0, 4}, std::vector<std::uint8_t>{5, 6, 7, 8});
  f.art.Write("mm._dt", picture);
  // The picture exists only in the art folder. Its four bytes start at offset 0, so the last one,
  // 8, lands in frame byte 3.
  f.device.LoadPicture("mm._dt");
  EXPECT_EQ(f.device.frame().bytes[3], 8);
}

TEST(DeviceFolders, FatalMessagesNameTheFileWithItsFolder) {
  struct Case {
    const char* what;
    std::function<void(TwoFolders&)> act;
    const char* message;
    bool inSaveFolder;
    const char* file;
  };
  // Declared outside the table because one case captures it by reference and runs later, in the
  // loop.
  const std::int16_t flags[] = {0, 1};
  const Case cases[] = {
      {"missing picture", [](TwoFolders& f) { f.device.LoadPicture("mm._dt"); }, "File not found",
       false, "mm._dt"},
      {"missing sprite",
       [](TwoFolders& f) {
         SpriteSlot slot(10);
         f.device.LoadSprite("KSTAND.BSV", slot);
       },
       "File not found", false, "KSTAND.BSV"},
      {"a picture only in the save folder",
       [](TwoFolders& f) {
         // The picture itself is well formed, so the failure can only come from where it lies: art
         // is not looked for in the save folder.
         f.save.Write("el._dt",
                      EncodeMemImage({kFrameSegment, 0, 1}, std::vector<std::uint8_t>{1}));
         f.device.LoadPicture("el._dt");
       },
       "File not found", false, "el._dt"},
      {"damaged picture",
       [](TwoFolders& f) {
         // The file is there, so the message has to come from its contents and not from a failed
         // search.
         f.art.Write("el._dt", std::vector<std::uint8_t>{0xFD, 0, 0xA0});
         f.device.LoadPicture("el._dt");
       },
       "Bad file mode", false, "el._dt"},
      {"missing unlock file", [](TwoFolders& f) { f.device.ReadIntegers("state._dt", 2); },
       "File not found", true, "state._dt"},
      {"short high-score file",
       [](TwoFolders& f) {
         // Two numbers where five are asked for: a short file is fatal, not filled up with zeros.
         f.save.Write("hs._dt", "1 2\r\n");
         f.device.ReadIntegers("hs._dt", 5);
       },
       "Input past end of file", true, "hs._dt"},
      {"read-only unlock file",
       [&flags](TwoFolders& f) {
         // The file is written before it is marked, since the mark would stop this write too.
         f.save.Write("state._dt", "0 0\r\n");
         test::MarkReadOnly(f.save.path() / "state._dt");
         f.device.WriteIntegers("state._dt", flags);
       },
       "Permission denied", true, "state._dt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New folders for each case: el._dt, written by two of them, must not carry over from one to
    // the next.
    TwoFolders f;
    EXPECT_EQ(ExitStatusOf([&] { c.act(f); }), 255);
    const fs::path file = (c.inSaveFolder ? f.save.path() : f.art.path()) / c.file;
    const std::string expected = std::string(c.message) + ": " + file.string();
    // The match starts at row 2, column 1 and covers just the expected length, such as "File not
    // found: " and the full path. A path too long for one row still matches, because Shown joins
    // the rows.
    EXPECT_EQ(f.Shown(expected.size()), expected);
  }
}

}  // namespace
}  // namespace zwerk
