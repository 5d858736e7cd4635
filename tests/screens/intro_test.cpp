// The intro: splashes, the story scene's timing, its key checks and skips, the title.
#include "screens/intro.h"

#include <gtest/gtest.h>

#include "assets/sprite_catalogue.h"
#include "device/key_string.h"
#include "tests/screens/screen_test_util.h"

namespace zwerk {
namespace {

using test::CellText;
using test::FirstShown;
using test::FixturePictureColour;
using test::FixtureSpriteColour;
using test::FrameAt;
using test::OnScreen;

bool ShowsPicture(const Frame& f, std::string_view name) {
  return f.At(160, 100) == FixturePictureColour(name);
}

// The two splash keys come first; the story scene starts just after 20 ms.
class IntroTest : public ::testing::Test {
 protected:
  IntroTest() {
    rig.LoadSprites();
    rig.Press(10, keys::kEnter);
    rig.Press(20, keys::kEnter);
  }
  // When "Kyrel" first stands in its corner: the start of the story scene.
  std::shared_ptr<std::optional<std::int64_t>> StoryStart() {
    return FirstShown(rig, 0, 100, [](const Frame& f) { return CellText(f, 23, 1, 5) == "Kyrel"; });
  }
  std::shared_ptr<std::optional<std::int64_t>> TitleShown(std::int64_t fromMs, std::int64_t toMs) {
    return FirstShown(rig, fromMs, toMs,
                      [](const Frame& f) { return ShowsPicture(f, "zwrkl._dt"); });
  }
  test::Rig rig;
};

TEST_F(IntroTest, SplashesShowInTheirOwnColoursAndEachTakesOneKey) {
  const auto first = FrameAt(rig, 5);
  const auto second = FrameAt(rig, 15);
  const auto story = FrameAt(rig, 1000);
  rig.Press(60'000, keys::kEnter);
  PlayIntro(rig.game);
  EXPECT_TRUE(ShowsPicture(**first, "qel._dt"));
  EXPECT_EQ((*first)->palette[1], (Rgb6{3, 4, 5})) << "the fixture palette, not the default";
  EXPECT_TRUE(ShowsPicture(**second, "vy._dt"));
  EXPECT_EQ(CellText(**story, 23, 1, 5), "Kyrel") << "a splash key does not skip the story";
  EXPECT_EQ((*story)->palette, DefaultPalette()) << "the story scene is in the default colours";
}

TEST_F(IntroTest, WithoutKeysTheStorySceneLastsFiftyOneSeconds) {
  const auto start = StoryStart();
  const auto title = TitleShown(50'000, 52'000);
  rig.Press(60'000, keys::kEnter);
  PlayIntro(rig.game);
  ASSERT_TRUE(*start && *title);
  // Each pause is whole ticks of the 18.2 Hz clock (2 s = 36, 3 s = 55, 5 s = 91),
  // so the 51 nominal seconds are 927 ticks = 50.934 s. On top come the 23 key
  // checks at 1 ms of the headless host's poll cost each. A missing or extra
  // pause (1.978 s or more) falls far outside.
  const std::int64_t lasted = **title - **start;
  EXPECT_GE(lasted, 50'934);
  EXPECT_LE(lasted, 50'934 + 23 + 2);
}

TEST_F(IntroTest, ScenesShowTheirFiguresAndDialogue) {
  // Box 1 is up from about 9.9 s to 13.0 s, box 5 from about 28.0 s to 33.1 s.
  const auto shop = FrameAt(rig, 11'000);
  const auto street = FrameAt(rig, 30'000);
  const auto caption = FrameAt(rig, 27'000);
  rig.Press(60'000, keys::kEnter);
  PlayIntro(rig.game);

  auto slotColour = [](int slot) { return FixtureSpriteColour(slot); };
  const int kyrel = PoseSlot(1, Pose::kStanding), wex = PoseSlot(2, Pose::kStanding);
  const Frame& s = **shop;
  EXPECT_TRUE(ShowsPicture(s, "shop._dt"));
  EXPECT_EQ(s.At(100, 145), slotColour(kyrel));
  EXPECT_EQ(s.At(150, 145), slotColour(wex));
  EXPECT_EQ(s.At(270, 145), slotColour(kCopSlot));
  EXPECT_EQ(CellText(s, 23, 1, 5), "\xff\xff\xff\xff\xff") << "the picture covers the names";
  EXPECT_EQ(CellText(s, 2, 3, 35), OnScreen("╔═════════════════════════════════╗"));
  EXPECT_EQ(CellText(s, 3, 3, 35), OnScreen("║Kyrel:                           ║"));
  EXPECT_EQ(CellText(s, 4, 3, 35), OnScreen("║Cool skate spot Wex!             ║"));
  for (int row = 5; row <= 8; ++row)
    EXPECT_EQ(CellText(s, row, 3, 35), "\xba" + std::string(33, ' ') + "\xba") << row;
  EXPECT_EQ(CellText(s, 9, 3, 35), OnScreen("╚═════════════════════════════════╝"));

  EXPECT_EQ(CellText(**caption, 10, 10, 21), "Five Minutes Later...");
  EXPECT_EQ((*caption)->At(0, 0), 0);

  const Frame& t = **street;
  EXPECT_TRUE(ShowsPicture(t, "bg._dt"));
  EXPECT_EQ(t.At(150, 145), slotColour(kyrel));
  EXPECT_EQ(t.At(200, 145), slotColour(wex));
  EXPECT_EQ(t.At(100, 145), FixturePictureColour("bg._dt"));
  EXPECT_EQ(CellText(t, 3, 3, 35), OnScreen("║Wex:                             ║"));
  EXPECT_EQ(CellText(t, 6, 3, 35), OnScreen("║for some fresh doughnuts!        ║"));
  EXPECT_EQ(CellText(t, 7, 3, 35), "\xba" + std::string(33, ' ') + "\xba")
      << "box 5 blanks the rows box 4 left";
}

TEST_F(IntroTest, KeyDuringANamePauseShowsTheNextNameThenSkipsToTheTitle) {
  const auto start = StoryStart();
  const auto wex =
      FirstShown(rig, 500, 600, [](const Frame& f) { return CellText(f, 1, 35, 3) == "Wex"; });
  const auto title = TitleShown(500, 600);
  rig.Press(520, "k");
  const auto stillTitle = FrameAt(rig, 5'000);
  rig.Press(8'000, keys::kEnter);
  PlayIntro(rig.game);
  ASSERT_TRUE(*start && *wex && *title);
  EXPECT_LT(**start, 520) << "the key came during the first name's pause";
  EXPECT_LE(**wex, **title);
  EXPECT_LE(**title, 530);
  EXPECT_TRUE(ShowsPicture(**stillTitle, "zwrkl._dt")) << "the skip key does not end the title";
  EXPECT_GE(rig.device.Now(), test::Ms(8'000));
}

TEST_F(IntroTest, KeyDuringTheCaptionSkipsBeforeTheStreet) {
  // The caption is up from about 26.1 s to 28.0 s.
  const auto caption = FrameAt(rig, 26'400);
  // Looked at every 50 ms: the street would stay for the 5 s of box 5.
  const auto street = FirstShown(
      rig, 0, 40'000, [](const Frame& f) { return ShowsPicture(f, "bg._dt"); }, 50);
  const auto title = TitleShown(26'500, 26'520);
  rig.Press(26'500, " ");
  rig.Press(45'000, keys::kEnter);
  PlayIntro(rig.game);
  EXPECT_EQ(CellText(**caption, 10, 10, 21), "Five Minutes Later...");
  EXPECT_FALSE(*street) << "the street scene is never shown";
  EXPECT_TRUE(*title) << "the caption's own pause is cut short and the title follows";
}

TEST_F(IntroTest, KeyDuringBoxNineEndsItsPauseAndPassesTheTitle) {
  // Box 9 is up from about 48.1 s to 51.2 s; no key check follows its pause.
  const auto box9 = FrameAt(rig, 48'500);
  rig.Press(49'000, keys::kEnter);
  PlayIntro(rig.game);
  EXPECT_EQ(CellText(**box9, 4, 3, 35), OnScreen("║Catch you later!                 ║"));
  EXPECT_LT(rig.device.Now(), test::Ms(49'100)) << "the title's key wait took that key";
  EXPECT_EQ(rig.host.pendingKeys(), 0u);
}

TEST_F(IntroTest, EndsOnABlackFrameInTheDefaultColours) {
  rig.Press(100, keys::kEsc);  // skips the story at the next key check
  const auto title = FrameAt(rig, 150);
  rig.Press(200, keys::kEnter);
  PlayIntro(rig.game);
  EXPECT_TRUE(ShowsPicture(**title, "zwrkl._dt"));
  EXPECT_EQ((*title)->palette[1], (Rgb6{3, 4, 5}));
  const Device& d = rig.device;
  EXPECT_EQ(d.displayMode(), 13);
  EXPECT_EQ(d.textColour(), 15);
  EXPECT_EQ(d.textRow(), 1);
  EXPECT_EQ(d.textColumn(), 1);
  EXPECT_EQ(d.frame().palette, DefaultPalette());
  EXPECT_TRUE(std::all_of(d.frame().bytes.begin(), d.frame().bytes.begin() + Frame::kVisibleBytes,
                          [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace zwerk
