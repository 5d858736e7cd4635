// The main menu: cursor moves and their redraws, Enter's dispatch, the unlock key.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include "device/key_string.h"
#include "tests/screens/screen_test_util.h"

namespace zwerk {
namespace {

using test::CellChar;
using test::CellPixel;
using test::CellText;
using test::DoAt;
using test::ExitStatusOf;
using test::FixturePictureColour;
using test::FrameAt;
using test::OnScreen;
using test::ValueAt;

constexpr char kMark = '\x10';  // the "►" of code page 437

// The menu's entries stand on rows 9, 11, 13 and 15, and the start-up defaults put the cursor on
// row 9. The tests queue all keys and looks at the screen first and then call MainMenu, which runs
// through them in virtual time.
class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() { test::SetStartUpDefaults(rig.game.state); }

  // Reads the row while the menu runs, since later keys change it before MainMenu returns.
  std::shared_ptr<std::optional<int>> RowAt(std::int64_t ms) {
    return ValueAt<int>(rig, ms, [this] { return int{rig.game.state.mainMenuRow}; });
  }
  // A pixel of the picture far from any text: only a reload of "mm._dt" resets it.
  void MarkPictureAt(std::int64_t ms) {
    DoAt(rig, ms, [this] { rig.device.mutableFrame().At(300, 190) = kScribble; });
  }
  static bool Scribbled(const Frame& frame) { return frame.At(300, 190) == kScribble; }

  // Must differ from the fixture colour of "mm._dt", or a reload of the picture could not be told
  // from none.
  static constexpr std::uint8_t kScribble = 7;
  test::Rig rig;
};

// Three Downs lead from row 9 to row 15. The pixel is marked after them and before the fourth, so
// a mark still there at 45 ms means that the extra key drew nothing.
TEST_F(MainMenuTest, CursorStopsAtBothEndsAndEveryMoveRedrawsThePicture) {
  for (int t : {10, 20, 30}) rig.Press(t, keys::kDown);
  MarkPictureAt(35);
  rig.Press(40, keys::kDown);  // already on the last entry
  const auto atEnd = FrameAt(rig, 45);
  const auto rowAtEnd = RowAt(45);
  rig.Press(50, keys::kUp);
  // Up at 50 ms goes from row 15 to 13, and the redraw wipes the mark set at 35 ms. That is why
  // the pixel is marked again at 75 ms, before the key that has nowhere to go.
  const auto afterUp = FrameAt(rig, 55);
  rig.Press(60, keys::kUp);
  rig.Press(70, keys::kUp);
  MarkPictureAt(75);
  rig.Press(80, keys::kUp);  // already on the first entry
  const auto atTop = FrameAt(rig, 85);
  rig.Press(90, keys::kEnter);

  EXPECT_EQ(MainMenu(rig.game), TopState::kCharacterSelect);

  EXPECT_EQ(**rowAtEnd, 15);
  EXPECT_EQ(CellChar(**atEnd, 15, 17), kMark);
  EXPECT_TRUE(Scribbled(**atEnd)) << "Down on the last entry must not redraw";

  EXPECT_EQ(CellChar(**afterUp, 13, 17), kMark);
  EXPECT_FALSE(Scribbled(**afterUp)) << "a move draws the whole picture again";
  EXPECT_EQ(CellPixel(**afterUp, 15, 17), FixturePictureColour("mm._dt"))
      << "the old mark goes with the redraw, not by printing over it";

  EXPECT_EQ(CellChar(**atTop, 9, 17), kMark);
  EXPECT_TRUE(Scribbled(**atTop)) << "Up on the first entry must not redraw";
  EXPECT_EQ(rig.game.state.mainMenuRow, 9);
}

TEST_F(MainMenuTest, StoryAndHelpReturnToTheMenuOnTheirEntry) {
  struct Case {
    int downs;
    int row;
    std::string_view panelTitle;
  };
  const Case cases[] = {
      {1, 11, "║           The Story..           ║"},
      {2, 13, "║            Game Help            ║"},
  };
  for (const Case& c : cases) {
    test::Rig r;
    test::SetStartUpDefaults(r.game.state);
    // One Down reaches row 11, the story, and two reach row 13, the help.
    for (int i = 0; i < c.downs; ++i) r.Press(10 + 10 * i, keys::kDown);
    r.Press(100, keys::kEnter);
    const auto panel = FrameAt(r, 150);
    r.Press(200, keys::kEsc);  // closes the panel; the menu must not act on it
    const auto back = FrameAt(r, 250);
    // As many Ups as there were Downs lead back to row 9, where Enter ends the run with the
    // character select.
    for (int i = 0; i < c.downs; ++i) r.Press(300 + 10 * i, keys::kUp);
    r.Press(400, keys::kEnter);

    EXPECT_EQ(MainMenu(r.game), TopState::kCharacterSelect) << c.row;
    EXPECT_EQ(CellText(**panel, 3, 3, 35), OnScreen(c.panelTitle)) << c.row;
    EXPECT_EQ(CellChar(**back, c.row, 17), kMark) << c.row;
    // Row 9 shows bare picture, so the menu came back on the entry that was chosen and not on the
    // first one.
    EXPECT_EQ(CellPixel(**back, 9, 17), FixturePictureColour("mm._dt")) << c.row;
  }
}

TEST_F(MainMenuTest, ExitEntryEndsTheProgramThroughTheClosingPicture) {
  // Three Downs reach row 15, the exit entry. The closing picture then waits for the Esc at 100
  // ms, and the program ends with status 0.
  for (int t : {10, 20, 30}) rig.Press(t, keys::kDown);
  rig.Press(40, keys::kEnter);
  const auto closing = FrameAt(rig, 60);
  rig.Press(100, keys::kEsc);
  EXPECT_EQ(ExitStatusOf([&] { MainMenu(rig.game); }), 0);
  EXPECT_EQ((*closing)->At(160, 100), FixturePictureColour("endl._dt"));
}

TEST_F(MainMenuTest, UnlockKeySetsTheYoxelAndKeepsTheOtherFlag) {
  struct Case {
    std::string before;  // monkUnlocked, yoxelUnlocked as a hand-edited file may hold them
    std::int16_t monk;
    std::string after;
  };
  // " 0 " and eleven spaces fill the 14 columns of the first field, so the second value starts in
  // the next one.
  const std::string gap(11, ' ');
  const Case cases[] = {
      {"0 0\r\n", 0, " 0 " + gap + " 1 \r\n"},
      {"1,0", 1, " 1 " + gap + " 1 \r\n"},
      {"2 0", 2, " 2 " + gap + " 1 \r\n"},  // the other flag stays as the file held it
      {" 1 " + gap + " 1 \r\n", 1, " 1 " + gap + " 1 \r\n"},  // already unlocked: written again
  };
  for (const Case& c : cases) {
    test::Rig r;
    test::SetStartUpDefaults(r.game.state);
    r.dir.Write("state._dt", c.before);
    // The count-and-character constructor makes a key string of one character from the key
    // constant.
    r.Press(10, std::string(1, kUnlockKey));
    const auto message = FrameAt(r, 20);
    // Taken at 20 ms, before the key at 30 ms dismisses the message, so it shows that the file
    // does not wait for that key.
    const auto fileWhileShown =
        ValueAt<std::string>(r, 20, [&] { return r.dir.Read("state._dt"); });
    // Down would move the cursor to row 11 if the menu acted on it, so row 9 at the end shows that
    // only the message took it.
    r.Press(30, keys::kDown);  // dismisses the message and is not acted on
    const auto redrawn = FrameAt(r, 40);
    r.Press(50, keys::kEnter);

    EXPECT_EQ(MainMenu(r.game), TopState::kCharacterSelect) << c.before;
    EXPECT_EQ(CellText(**message, 10, 10, 19), "UNLOCKED THE YOXEL!") << c.before;
    EXPECT_EQ(**fileWhileShown, c.after) << "written before the key wait";
    EXPECT_EQ(r.dir.Read("state._dt"), c.after);
    // A 2 in the file reaches the game state as 2; it is not reduced to 0 or 1.
    EXPECT_EQ(r.game.state.monkUnlocked, c.monk);
    EXPECT_EQ(r.game.state.yoxelUnlocked, 1);
    EXPECT_EQ(CellPixel(**redrawn, 10, 10), FixturePictureColour("mm._dt"))
        << "the menu is drawn again over the message";
    EXPECT_EQ(r.game.state.mainMenuRow, 9) << "the dismissing key is not acted on";
  }
}

TEST_F(MainMenuTest, LowerCaseUnlockLetterDoesNothing) {
  rig.dir.Write("state._dt", "1,0");
  // Shifts the letter by the distance between the two alphabets, as from 'A' to 'a'. This holds
  // only while kUnlockKey is an upper-case letter.
  const char lower = static_cast<char>(kUnlockKey - 'A' + 'a');
  rig.Press(10, std::string(1, lower));
  const auto after = FrameAt(rig, 20);
  rig.Press(30, keys::kEnter);
  EXPECT_EQ(MainMenu(rig.game), TopState::kCharacterSelect);
  // The comma would have gone in a rewrite, so this also rules out the file being saved again with
  // the same values.
  EXPECT_EQ(rig.dir.Read("state._dt"), "1,0");
  EXPECT_EQ(rig.game.state.yoxelUnlocked, 0);
  EXPECT_EQ(CellPixel(**after, 10, 10), FixturePictureColour("mm._dt"));
}

TEST_F(MainMenuTest, UnlockKeyWithoutAnUnlockFileIsFatal) {
  // The rig supplies this file, so it has to be removed to make the read fail.
  std::filesystem::remove(rig.dir.path() / "state._dt");
  rig.Press(10, std::string(1, kUnlockKey));
  rig.Press(5000, keys::kEnter);  // dismisses the error message
  EXPECT_EQ(ExitStatusOf([&] { MainMenu(rig.game); }), 255);
  // The unlock reads the other flag from the file before it writes, so a failed read must not
  // leave a new file behind.
  EXPECT_FALSE(rig.dir.Exists("state._dt")) << "nothing is written when the read fails";
}

}  // namespace
}  // namespace zwerk
