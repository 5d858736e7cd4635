// The select screen: the four navigation rules, the panel drawn, Enter and Esc.
#include "screens/character_select.h"

#include <gtest/gtest.h>

#include <vector>

#include "assets/sprite_catalogue.h"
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
using test::FixtureSpriteColour;
using test::FrameAt;
using test::OnScreen;
using test::ValueAt;

// The unlock file as the game writes it: monkUnlocked, then yoxelUnlocked.
std::string UnlockFile(int monk, int yoxel) {
  // Matches the game's layout for flags of one digit that are not negative: the first blank is the
  // sign place, and the 11 blanks fill the first item to 14 columns.
  return " " + std::to_string(monk) + " " + std::string(11, ' ') + " " + std::to_string(yoxel) +
         " \r\n";
}

// Each test queues its timed keys and frame samples first, then calls CharacterSelect, which runs
// through them until Enter or Esc. A test that queues neither key would give the screen no way to
// return.
class CharacterSelectTest : public ::testing::Test {
 protected:
  CharacterSelectTest() { rig.LoadSprites(); }
  test::Rig rig;
};

TEST_F(CharacterSelectTest, ArrowsFollowTheRuleOfTheUnlockFlags) {
  struct Case {
    std::string file;  // as it may be found on disk
    std::string key;
    std::vector<int> shown;  // character after each press, from character 2
  };
  const std::string L = keys::kLeft, R = keys::kRight;
  // Left counts up and Right counts down, wrapping at both ends. Characters 1 to 4 are open from
  // the start, the Yoxel flag adds 5 and the Monk flag adds 6. With "1 0", Right from 2 goes to 1,
  // wraps to 6, then skips 5 and lands on 4.
  const Case cases[] = {
      {"0 0", L, {3, 4, 1, 2}},
      {"0 0", R, {1, 4, 3, 2}},
      {"0 1", R, {1, 5, 4, 3, 2}},  // The Yoxel only
      {"0 1", L, {3, 4, 5, 1, 2}},
      {"1 0", L, {3, 4, 6, 1, 2}},  // the Skating Monk only: 5 is passed over
      {"1 0", R, {1, 6, 4, 3, 2}},
      {"1 1", L, {3, 4, 5, 6, 1, 2}},
      {"1 1", R, {1, 6, 5, 4, 3, 2}},
      // Hand-edited flags count as set when not zero.
      {"0 7", R, {1, 5}},
      {"-1 2", L, {3, 4, 5, 6, 1}},
  };
  for (const Case& c : cases) {
    test::Rig r;
    r.LoadSprites();
    r.dir.Write("state._dt", c.file);
    // These are filled in while the screen runs, so they can be read only after CharacterSelect
    // has returned.
    std::vector<std::shared_ptr<std::optional<int>>> cursor;
    std::vector<std::shared_ptr<std::optional<Frame>>> frames;
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      // Presses fall at 10, 20, 30 and so on, each sampled 5 later, before the next one. Six
      // presses end with a sample at 65, well ahead of the Esc at 500.
      const std::int64_t t = 10 + 10 * static_cast<std::int64_t>(i);
      r.Press(t, c.key);
      cursor.push_back(ValueAt<int>(r, t + 5, [&r] { return int{r.game.state.selectCursor}; }));
      frames.push_back(FrameAt(r, t + 5));
    }
    r.Press(500, keys::kEsc);
    ASSERT_EQ(CharacterSelect(r.game), TopState::kMainMenu);
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      const int k = c.shown[i];
      EXPECT_EQ(**cursor[i], k) << "file \"" << c.file << "\", press " << i + 1;
      // The fixture colour depends on the sprite slot alone, so one pixel tells which portrait was
      // drawn.
      const std::uint8_t sprite = FixtureSpriteColour(Character(k).portraitSlot);
      EXPECT_EQ((*frames[i])->At(125, 50),
                k == 6 ? FixturePictureColour("cs._dt") ^ sprite : sprite)
          << "portrait of " << k;
    }
  }
}

TEST_F(CharacterSelectTest, OpensOnCharacterTwoWithPortraitArrowsAndBio) {
  const auto shown = FrameAt(rig, 20);
  rig.Press(30, keys::kEsc);
  ASSERT_EQ(CharacterSelect(rig.game), TopState::kMainMenu);
  const Frame& f = **shown;
  EXPECT_EQ(f.At(125, 50), FixtureSpriteColour(Character(2).portraitSlot));
  // One pixel left of the portrait the background picture still shows, which pins the portrait's
  // left edge to x = 125.
  EXPECT_EQ(f.At(124, 50), FixturePictureColour("cs._dt"));
  // In code page 437, 0x11 is the triangle pointing left and 0x10 the one pointing right.
  EXPECT_EQ(CellChar(f, 13, 2), '\x11');
  EXPECT_EQ(CellChar(f, 13, 39), '\x10');
  const char* const bio[] = {
      "╔══════════════════════╗", "║Name:Wex Plimb        ║", "║Nickname:Wex-O        ║",
      "║Age:17                ║", "║Years Boarding:4      ║", "║Deck: Blind           ║",
      "╚══════════════════════╝",
  };
  // OnScreen turns the UTF-8 box characters into the screen's single-byte ones, so that each row
  // compares as 24 cells. The box covers columns 8 to 31; the checks at 7 and 32 show that nothing
  // spills past it.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(CellText(f, 16 + i, 8, 24), OnScreen(bio[i])) << "row " << 16 + i;
  EXPECT_EQ(CellPixel(f, 16, 7), FixturePictureColour("cs._dt"));
  EXPECT_EQ(CellPixel(f, 16, 32), FixturePictureColour("cs._dt"));
}

TEST_F(CharacterSelectTest, MonkPortraitIsCombinedByExclusiveOr) {
  rig.dir.Write("state._dt", UnlockFile(1, 1));
  // The first Right goes from 2 to 1, the second wraps to 6, the highest with both flags set.
  rig.Press(10, keys::kRight);
  rig.Press(20, keys::kRight);
  const auto monk = FrameAt(rig, 30);
  rig.Press(40, keys::kEsc);
  ASSERT_EQ(CharacterSelect(rig.game), TopState::kMainMenu);
  // The background's colour stays part of the result, unlike the other portraits, which replace
  // it.
  EXPECT_EQ((*monk)->At(125, 50),
            FixturePictureColour("cs._dt") ^ FixtureSpriteColour(Character(6).portraitSlot));
  EXPECT_EQ(CellText(**monk, 17, 8, 24), OnScreen("║Name:Skating Monk     ║"));
}

TEST_F(CharacterSelectTest, EnterTakesTheCharacterShown) {
  rig.Press(10, keys::kLeft);
  rig.Press(20, keys::kLeft);
  rig.Press(30, keys::kEnter);
  EXPECT_EQ(CharacterSelect(rig.game), TopState::kPlayRun);
  EXPECT_EQ(rig.game.state.character, 4);
}

TEST_F(CharacterSelectTest, EscLeavesWithTheNewGameAlreadySetUp) {
  GameState& s = rig.game.state;
  s.score = 1234;
  s.level = 4;
  s.screenNumber = 3;
  s.lives = 1;
  // 3 differs from the 2 that the cursor opens on, so an Esc that copied the cursor would be
  // noticed.
  s.character = 3;
  rig.Press(10, keys::kEsc);
  EXPECT_EQ(CharacterSelect(rig.game), TopState::kMainMenu);
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.screenNumber, 1);
  EXPECT_EQ(s.lives, 3);
  EXPECT_EQ(s.character, 3) << "only Enter chooses";
}

TEST_F(CharacterSelectTest, OtherKeysChangeNothingAndDoNotRedraw) {
  // Plants a marker pixel straight into the frame. It lasts until the picture is drawn again, so
  // it tells a redraw from a key that was ignored.
  DoAt(rig, 15, [this] { rig.device.mutableFrame().At(300, 100) = 7; });
  rig.Press(20, "a");
  rig.Press(25, keys::kUp);
  const auto afterKeys = FrameAt(rig, 35);
  rig.Press(40, keys::kRight);
  const auto afterMove = FrameAt(rig, 45);
  rig.Press(50, keys::kEsc);
  ASSERT_EQ(CharacterSelect(rig.game), TopState::kMainMenu);
  EXPECT_EQ((*afterKeys)->At(300, 100), 7) << "no redraw for a key that is not handled";
  EXPECT_EQ(CellText(**afterKeys, 17, 8, 24), OnScreen("║Name:Wex Plimb        ║"));
  EXPECT_EQ((*afterMove)->At(300, 100), FixturePictureColour("cs._dt")) << "a move redraws";
}

TEST_F(CharacterSelectTest, UnlockFileChangedOnDiskTakesEffectAtTheNextPass) {
  rig.Press(10, keys::kLeft);
  rig.Press(20, keys::kLeft);  // 4, the highest while both flags are 0
  // With the old flags, Left from 4 would wrap to 1. Reaching 6 needs the file to be read again
  // after this change and before the move at 30 is worked out.
  DoAt(rig, 25, [this] { rig.dir.Write("state._dt", UnlockFile(1, 0)); });
  rig.Press(30, keys::kLeft);
  rig.Press(40, keys::kEnter);
  EXPECT_EQ(CharacterSelect(rig.game), TopState::kPlayRun);
  EXPECT_EQ(rig.game.state.character, 6);
  EXPECT_EQ(rig.game.state.monkUnlocked, 1);
}

TEST_F(CharacterSelectTest, MissingUnlockFileIsFatalAsTheScreenOpens) {
  std::filesystem::remove(rig.dir.path() / "state._dt");
  rig.Press(5000, keys::kEnter);  // dismisses the error message
  EXPECT_EQ(ExitStatusOf([&] { CharacterSelect(rig.game); }), 255);
  // The error message waits for a key, and this bound shows that the one at 5000 ended the wait.
  EXPECT_LT(rig.device.Now(), test::Ms(6000));
}

}  // namespace
}  // namespace zwerk
