// Keys played back at their moments; the player's own ignored but Esc twice.
#include "host/key_playback.h"

#include <gtest/gtest.h>

namespace zwerk::host {
namespace {

std::vector<std::string> Strings(const std::vector<KeyEvent>& keys) {
  std::vector<std::string> out;
  for (const KeyEvent& k : keys) out.push_back(k.keyString);
  return out;
}

// A key is due at its own moment, not after it: 99 gives nothing, 100 gives both keys stamped 100,
// in their order. While keys remain, the player's are removed from the list passed in.
TEST(KeyPlaybackTest, KeysComeAtTheirMomentsAndThePlayersWaitTillTheEnd) {
  KeyPlayback playback({{100, {"a"}}, {100, {"b"}}, {250, {"c"}}});
  EXPECT_EQ(playback.next(), 100);
  std::vector<KeyEvent> out;
  playback.TakeDue(99, out);
  EXPECT_TRUE(out.empty());
  playback.TakeDue(100, out);
  EXPECT_EQ(Strings(out), (std::vector<std::string>{"a", "b"}));

  std::vector<KeyEvent> player = {{"x"}, {"\x1b"}};
  playback.DropPlayerKeys(player);
  EXPECT_TRUE(player.empty()) << "one Esc does not stop it";
  EXPECT_TRUE(playback.active());

  out.clear();
  // The last key was due at 250, so a late call still delivers it. Taking it ends the playback,
  // and from then on DropPlayerKeys leaves the list alone.
  playback.TakeDue(300, out);
  EXPECT_EQ(Strings(out), std::vector<std::string>{"c"});
  EXPECT_FALSE(playback.active());
  player = {{"x"}};
  playback.DropPlayerKeys(player);
  EXPECT_EQ(Strings(player), std::vector<std::string>{"x"}) << "after the end the player plays";
}

TEST(KeyPlaybackTest, EscTwiceStopsThePlayback) {
  KeyPlayback playback({{100, {"a"}}});
  // Another key between the two Escs does not keep them from counting as two.
  std::vector<KeyEvent> player = {{"\x1b"}, {"q"}, {"\x1b"}};
  playback.DropPlayerKeys(player);
  EXPECT_TRUE(player.empty()) << "the Escs that stop it reach nothing";
  EXPECT_FALSE(playback.active());
  std::vector<KeyEvent> out;
  // The key for 100 was still pending when the playback stopped, and it must not come out however
  // late it is asked for.
  playback.TakeDue(1000, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace zwerk::host
