// The page's merge of a tab's saved file with the one the site keeps: the
// game's own rule, the tab in the place of the game that writes.
#include "host/web/saved_file_merge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "device/integer_text.h"

namespace zwerk::web {
namespace {

using Keep = SavedFileMerge::Keep;

std::string Line(std::vector<std::int16_t> values) { return FormatIntegerLine(values); }

TEST(SavedFileMergeTest, TheGamesRuleWithTheTabAsTheWriter) {
  const std::optional<std::string> none;
  const struct {
    const char* what;
    std::string name;
    std::optional<std::string> kept, ours;
    Keep keep;
    std::string merged;
  } cases[] = {
      {"the kept score higher", "hs._dt", Line({75, 0, 0, 0, 0}), Line({10, 0, 0, 0, 0}),
       Keep::kMerged, Line({75, 0, 0, 0, 0})},
      {"level by level", "hs._dt", Line({10, 0, 3, 0, 0}), Line({75, 0, 0, 0, -5}), Keep::kMerged,
       Line({75, 0, 3, 0, 0})},
      {"below zero", "hs._dt", Line({-5, -9, 0, 0, 0}), Line({-3, -20, 0, 0, 0}), Keep::kMerged,
       Line({-3, -9, 0, 0, 0})},
      {"unlocks of both", "state._dt", Line({0, 1}), Line({1, 0}), Keep::kMerged, Line({1, 1})},
      {"no unlock taken back", "state._dt", Line({1, 1}), Line({0, 0}), Keep::kMerged,
       Line({1, 1})},
      // A set flag is the writer's as read, whatever the kept one says.
      {"the tab's set flag wins", "state._dt", Line({2, 0}), Line({1, 0}), Keep::kMerged,
       Line({1, 0})},
      {"the kept flag where the tab's is not set", "state._dt", Line({2, 0}), Line({0, 0}),
       Keep::kMerged, Line({2, 0})},
      {"a hand-made layout, written the game's way", "hs._dt", "75,0,0,0,0", Line({0, 0, 0, 0, 0}),
       Keep::kMerged, Line({75, 0, 0, 0, 0})},
      {"nothing kept yet", "hs._dt", none, Line({10, 0, 0, 0, 0}), Keep::kOurs, ""},
      {"a kept file the game cannot read gives way", "state._dt", " 1 \r\n", Line({0, 1}),
       Keep::kOurs, ""},
      // The game reads only so much of a file.
      {"kept items past what the game reads", "state._dt",
       std::string(kIntegerFileBound, ' ') + "1 1", Line({0, 1}), Keep::kOurs, ""},
      {"no file of this tab's", "state._dt", Line({0, 1}), none, Keep::kKept, ""},
      {"a file of this tab's the game cannot read", "hs._dt", Line({1, 2, 3, 4, 5}), "1 2 3",
       Keep::kKept, ""},
      {"neither", "hs._dt", none, none, Keep::kKept, ""},
      {"a file the game does not save", "mm._dt", Line({0, 1}), Line({1, 0}), Keep::kKept, ""},
  };
  for (const auto& c : cases) {
    const std::optional<std::string_view> kept = c.kept, ours = c.ours;
    const SavedFileMerge m = MergeSavedFile(c.name, kept, ours);
    EXPECT_EQ(m.keep, c.keep) << c.what;
    EXPECT_EQ(m.merged, c.merged) << c.what;
  }
}

}  // namespace
}  // namespace zwerk::web
