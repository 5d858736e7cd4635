// The slot table, the pose table and the two loaders.
#include "assets/sprite_catalogue.h"

#include <gtest/gtest.h>

#include "device/mem_image.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

// Returns -1 for an unknown name, which equals none of the expected slots because these start at
// 0.
int SlotOfFile(const std::vector<SpriteFile>& files, const std::string& name) {
  for (const SpriteFile& f : files)
    if (f.name == name) return f.slot;
  return -1;
}

TEST(SpriteCatalogueTest, PoseTable) {
  struct Case {
    int character;
    Pose pose;
    int slot;
    const char* file;
  };
  // Characters 1 to 5 have nine poses each, from slot 5 on, so the slot is 5 + 9 * (character - 1)
  // + pose. The third character's first ollie, pose 1, is 5 + 18 + 1 = 24.
  const Case cases[] = {
      {1, Pose::kStanding, 5, "KSTAND.PUT"}, {1, Pose::kShuv2, 13, "KSHUV2.PUT"},
      {2, Pose::kFlip2, 18, "WFLIP2.PUT"},   {3, Pose::kOllie1, 24, "NOLL1.PUT"},
      {4, Pose::kIndy, 37, "JINDY.PUT"},     {5, Pose::kImpossible, 47, "YIMPOSS.PUT"},
      {5, Pose::kShuv2, 49, "YSHUV2.PUT"},
  };
  for (const Case& c : cases) {
    // PoseSlot and the file list are separate sources for the same number. Both are checked, since
    // a disagreement would draw the wrong sprite.
    EXPECT_EQ(PoseSlot(c.character, c.pose), c.slot) << c.file;
    EXPECT_EQ(SlotOfFile(SkaterSpriteFiles(), c.file), c.slot) << c.file;
  }
  // The sixth character has a single riding sprite, so each pose must lead to slot 50.
  for (int p = 0; p < kPoseCount; ++p) EXPECT_EQ(PoseSlot(6, static_cast<Pose>(p)), 50);
  EXPECT_EQ(SlotOfFile(SkaterSpriteFiles(), "MSTAND.PUT"), 50);
}

TEST(SpriteCatalogueTest, PortraitsAndTheirDrawActions) {
  const char* files[] = {"KSTAND.BSV", "WSTAND.BSV", "NSTAND.BSV",
                         "JSTAND.BSV", "YSTAND.BSV", "MSTAND.BSV"};
  // The sixth portrait breaks the sequence: slots 5 to 50 belong to the riding sprites, so it
  // comes after them at 51.
  const int slots[] = {0, 1, 2, 3, 4, 51};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(Character(k).portraitSlot, slots[k - 1]);
    EXPECT_EQ(SlotOfFile(SkaterSpriteFiles(), files[k - 1]), slots[k - 1]);
    // The sixth portrait is the exception here too. Drawn by copy instead, its stored values would
    // appear as colours without being combined with the picture.
    EXPECT_EQ(Character(k).portraitAction, k == 6 ? DrawAction::kXor : DrawAction::kCopy);
  }
}

TEST(SpriteCatalogueTest, LoadOrderFollowsTheFileLists) {
  const auto& skaters = SkaterSpriteFiles();
  // 52 is 5 portraits, 5 * 9 riding sprites and the two files of the sixth character.
  ASSERT_EQ(skaters.size(), 52u);
  EXPECT_EQ(skaters[0].name, "KSTAND.BSV");
  EXPECT_EQ(skaters[5].name, "KSTAND.PUT");
  EXPECT_EQ(skaters[50].name, "MSTAND.BSV");
  EXPECT_EQ(skaters[51].name, "MSTAND.PUT");

  // The whole skater list, spelled out from the naming rule.
  std::vector<std::pair<std::string, int>> expectedSkaters = {{"KSTAND.BSV", 0},
                                                              {"WSTAND.BSV", 1},
                                                              {"NSTAND.BSV", 2},
                                                              {"JSTAND.BSV", 3},
                                                              {"YSTAND.BSV", 4}};
  const std::string letters = "KWNJY";
  const char* words[] = {"STAND", "OLL1",   "OLL2",  "FLIP1", "FLIP2",
                         "INDY",  "IMPOSS", "SHUV1", "SHUV2"};
  // The name is the character's letter plus the pose word, and the slot follows the same count: k
  // = 3 and p = 5 give JINDY.PUT in slot 5 + 27 + 5 = 37.
  for (int k = 0; k < 5; ++k)
    for (int p = 0; p < 9; ++p)
      expectedSkaters.emplace_back(
          letters[static_cast<std::size_t>(k)] + std::string(words[p]) + ".PUT", 5 + 9 * k + p);
  // These two load in the opposite order to their slots, 51 before 50, so a position in the list
  // must not be taken for a slot number.
  expectedSkaters.emplace_back("MSTAND.BSV", 51);
  expectedSkaters.emplace_back("MSTAND.PUT", 50);
  std::vector<std::pair<std::string, int>> gotSkaters;
  for (const SpriteFile& f : skaters) gotSkaters.emplace_back(f.name, f.slot);
  // Comparing whole vectors checks the order, the names and the slots at once, and finds extra
  // entries as well.
  EXPECT_EQ(gotSkaters, expectedSkaters);

  const auto& obstacles = ObstacleSpriteFiles();
  std::vector<std::pair<std::string, int>> got;
  for (const SpriteFile& f : obstacles) got.emplace_back(f.name, f.slot);
  // The order is that of loading, not of slots: the beer, 57, comes before the spike, 56, and the
  // bench, 53, is near the end. Together the entries fill slots 52 to 64 without a gap.
  const std::vector<std::pair<std::string, int>> expected = {
      {"RAIL.SK8", 52},  {"TRASH.SK8", 54},  {"SMRAMP.SK8", 55}, {"BEER.SK8", 57},
      {"SPIKE.SK8", 56}, {"GBLOCK.SK8", 58}, {"LGRAMP.SK8", 59}, {"CAR.SK8", 60},
      {"SPILL.SK8", 61}, {"BRACK.SK8", 63},  {"BENCH.SK8", 53},  {"HYDRANT.SK8", 62},
      {"COP.PUT", 64}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(ObstacleAction(Obstacle::kSpike), DrawAction::kXor);
  EXPECT_EQ(ObstacleAction(Obstacle::kBeer), DrawAction::kCopy);
}

TEST(SpriteCatalogueTest, CapacitiesAddUp) {
  SpriteSlots slots;
  SizeSpriteSlots(slots);
  std::size_t total = 0;
  // The sum covers every slot, so a change to any one capacity shows up unless another cancels it
  // out; the two slots below are also checked singly.
  for (const SpriteSlot& s : slots) total += s.CapacityWords();
  EXPECT_EQ(total, 86939u);
  // 335 words are 670 bytes, which leaves 666 for pixels after the 4 bytes of size: room for a
  // large ramp 19 rows tall and 35 wide.
  EXPECT_EQ(slots[59].CapacityWords(), 335u);
  EXPECT_EQ(slots[60].CapacityWords(), 1641u);
}

TEST(SpriteLoadersTest, EveryFileLandsInItsSlot) {
  test::Rig rig;
  rig.LoadSprites();
  for (int slot = 0; slot < kSpriteSlotCount; ++slot) {
    const SpriteSlot& s = rig.game.slots[static_cast<std::size_t>(slot)];
    ASSERT_EQ(s.Width(), test::kFixtureSpriteSize) << slot;
    // The fixture picks the colour from the slot number, so the first pixel tells whether the
    // right file arrived, which the common width cannot.
    EXPECT_EQ(s.Pixels()[0], test::FixtureSpriteColour(slot)) << slot;
  }
}

TEST(SpriteLoadersTest, AMissingOrOversizedFileStopsTheProgram) {
  struct Case {
    const char* file;
    bool oversize;
  };
  for (const Case c :
       {Case{"SPIKE.SK8", false}, Case{"MSTAND.PUT", false}, Case{"TRASH.SK8", true}}) {
    // Each case needs a rig of its own, because one file in its directory is spoiled and the load
    // ends the program.
    test::Rig rig;
    if (c.oversize) {
      // The file itself is well formed: 30 * 30 = 900 pixels match its stated size. It is refused
      // for its size alone.
      rig.dir.Write(c.file, EncodeSpriteFile(30, 30, std::vector<std::uint8_t>(900, 1)));
    } else {
      std::filesystem::remove(rig.dir.path() / c.file);
    }
    // The key press has to be arranged before loading, because the fatal error waits at a prompt
    // until a key arrives.
    rig.Press(1000, "\r");
    EXPECT_EQ(test::ExitStatusOf([&] { rig.LoadSprites(); }), 255) << c.file;
    // The message is read back from the frame, so the test also covers that the player gets to see
    // why the program stopped.
    const std::string shown = test::CellText(rig.device.frame(), 2, 1, 40, 7);
    EXPECT_NE(shown.find(c.oversize ? "too large" : "File not found"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace zwerk
