// What the game says outside its window reaches a box only when no one reads
// stderr, once, without the lines the player saw elsewhere.
#include "launch/player_notes.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zwerk::launch {
namespace {

using Kind = PlayerNotes::Kind;
using Shown = std::vector<std::pair<Kind, std::string>>;

// The returned callback holds a reference to the vector, so the vector has to outlive the notes it
// is handed to. A box becomes one pair of kind and text, in the order shown, which lets a test
// compare a whole run of boxes at once.
PlayerNotes::Show Into(Shown& shown) {
  return [&shown](Kind kind, const std::string& text) { shown.emplace_back(kind, text); };
}

TEST(PlayerNotes, WhenStderrIsReadNothingIsGatheredOrShown) {
  std::ostringstream err;
  // std::cerr belongs to the whole process, so its buffer is swapped before the notes are built:
  // they then meet this one as stderr's own.
  std::streambuf* const before = std::cerr.rdbuf(err.rdbuf());
  Shown shown;
  {
    PlayerNotes notes(/*stderrRead=*/true, Into(shown));
    std::cerr << "zwerk-day: unknown option --x\n";
    notes.ShowGathered(Kind::kError);
  }
  // Put back before err goes out of scope, or std::cerr would be left writing into a destroyed
  // buffer.
  std::cerr.rdbuf(before);
  EXPECT_EQ(err.str(), "zwerk-day: unknown option --x\n");
  EXPECT_TRUE(shown.empty());
}

TEST(PlayerNotes, WithoutAReaderEachBoxHoldsWhatCameSinceTheLastButTheRoutine) {
  std::ostringstream err;
  std::streambuf* const before = std::cerr.rdbuf(err.rdbuf());
  Shown shown;
  {
    PlayerNotes notes(/*stderrRead=*/false, Into(shown));
    std::cerr << "zwerk-day: settings.ini: line 2: pause_when_away wants yes or no\n"
              << "zwerk-day: settings: [keys] Up: SDL knows no key \"Wx\"; ignored\n";
    notes.ShowGathered(Kind::kWarning);
    notes.ShowGathered(Kind::kWarning);  // nothing new: no second box
    const std::string_view routine[] = {"zwerk-day: screenshot "};
    std::cerr << "zwerk-day: screenshot a.png\n";
    notes.ShowGathered(Kind::kWarning, routine);  // only routine: no box
    std::cerr << "zwerk-day: screenshot b.png\nzwerk-day: the window's place was not kept\n";
    // Two lines have come in since the last call. The screenshot line matches the routine piece
    // and is dropped by itself; the line about the window's place still gets its box.
    notes.ShowGathered(Kind::kWarning, routine);
  }
  // Written once the inner block has ended the notes. That err then holds just this word also
  // shows that the lines gathered earlier were not passed on to it.
  std::cerr << "after";
  std::cerr.rdbuf(before);
  EXPECT_EQ(shown, (Shown{{Kind::kWarning,
                           "zwerk-day: settings.ini: line 2: pause_when_away wants yes or no\n"
                           "zwerk-day: settings: [keys] Up: SDL knows no key \"Wx\"; ignored\n"},
                          {Kind::kWarning, "zwerk-day: the window's place was not kept\n"}}));
  EXPECT_EQ(err.str(), "after") << "stderr is its own again once the notes end";
}

TEST(PlayerNotes, AVeryLongStoryIsCutAtALineSoTheBoxFitsTheScreen) {
  Shown shown;
  PlayerNotes notes(/*stderrRead=*/false, Into(shown));
  // The lines come to 19,890 bytes (10 of 18, 90 of 19 and 900 of 20), far past the 3,100 that the
  // text must stay under.
  for (int i = 0; i < 1000; ++i) std::cerr << "zwerk-day: line " << i << '\n';
  notes.ShowGathered(Kind::kError);
  ASSERT_EQ(shown.size(), 1u);
  const std::string& text = shown[0].second;
  EXPECT_LT(text.size(), 3100u);
  EXPECT_TRUE(text.starts_with("zwerk-day: line 0\n"));
  EXPECT_TRUE(text.ends_with("\n...")) << text.substr(text.size() - 40);
  EXPECT_EQ(text.find("line 999"), std::string::npos);
}

}  // namespace
}  // namespace zwerk::launch
