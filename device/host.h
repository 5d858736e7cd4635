#pragma once
// What the device layer needs of the machine it runs on: a clock, a way to
// sleep, the keys pressed, and somewhere to show the frame. The hosts in
// host/ stand behind it: host/sdl (a real window), host/web (a page) and
// host/headless (virtual time). The contract sits here, with the layer that
// uses it, so that hosts build on the device and never the other way round.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "device/key_string.h"

namespace zwerk {

struct Frame;

namespace host {

using Nanos = std::int64_t;

// One key going down. keyString is what a poll of the old keyboard queue
// returned for it: one character, or 0 and a scan code. An empty keyString
// is a modifier or lock key alone: it queues nothing but ends a timed wait.
struct KeyEvent {
  std::string keyString;
};

// The key a host hands the game when the player asks the program to end
// (host/close_request.h): F10, which no screen acts on.
inline const std::string kCloseKey = keys::Extended(68);

// A key going down at a moment of the game's time, as scripts and recordings hold it.
struct TimedKey {
  Nanos at;
  KeyEvent event;
};

class Host {
 public:
  virtual ~Host() = default;

  // The game's time since the host started, kept by the rules of
  // host/game_time.h on every host: not the wall clock.
  virtual Nanos Now() = 0;
  // Returns when `deadline` has come; Now() then reads the deadline. A host
  // with a wall clock may let the wall catch up later, before anything of it
  // can be seen (host/wall_pace.h).
  virtual void SleepUntil(Nanos deadline) = 0;
  // Returns when a key event is waiting or at `deadline`, whichever is first.
  virtual void WaitForInput(Nanos deadline) = 0;
  // The same wait, for a loop that polls the keyboard again and again and
  // changes nothing until a key comes (a menu waiting): a host with a wall
  // clock need not look at it at every refresh (host/wall_pace.h).
  virtual void RestForInput(Nanos deadline) { WaitForInput(deadline); }
  // Appends the key events that arrived since the last call, oldest first.
  virtual void TakeKeys(std::vector<KeyEvent>& out) = 0;
  // Shows the frame in its current palette (a host may skip redundant calls).
  virtual void Present(const Frame& frame) = 0;
  // Called at every keyboard poll, which costs game time (game_time::AfterPoll).
  virtual void KeyboardPolled() = 0;
  // A frame of a run has been drawn and its waits begin: Space pressed now
  // pauses the run at the next frame's poll. A host whose player has looked
  // away (the window unfocused, the page hidden) presses it here, as a key the
  // game takes, so recordings hold it. Elsewhere looking away changes nothing.
  virtual void RunFrameDrawn() {}
  // True once the player asked the program to end and the game was handed
  // the close key (host/close_request.h): every key wait then ends at once.
  virtual bool Closing() const { return false; }
  // Says `notice` where the player looks, outside the game's picture, until
  // an empty notice takes it back. A host without such a place says nothing
  // (the device tells stderr in any case).
  virtual void Notice(const std::string& /*notice*/) {}
  // The game waits on another program (a save folder another game holds):
  // lets about `span` of real time pass, a window answering meanwhile, and
  // the game's time as the host keeps it. True once the player has asked the
  // program to end, when waiting longer would only hold the player up.
  virtual bool WaitOutside(Nanos span) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(span));
    return false;
  }

  // Told of every key handed to the game, with the moment a replay hands it
  // at (a script's, a recording's): what keeps a run to replay it.
  using KeyTap = std::function<void(const TimedKey&)>;
  void TapKeys(KeyTap tap) { taps_.push_back(std::move(tap)); }

 protected:
  // Every host calls this for each key it hands to the game.
  void Handed(const TimedKey& key) {
    for (const KeyTap& tap : taps_) tap(key);
  }

 private:
  std::vector<KeyTap> taps_;
};

// Thrown by a host or the device layer to end the program with an exit
// status: 0 for a normal end or a closed window, 255 after a fatal error.
struct ProgramExit {
  int status;
};

}  // namespace host
}  // namespace zwerk
