#pragma once
// The window's title, which says what the page says under its picture: the
// game's name, then a notice for a few seconds (a screenshot's files, a
// save waiting for its lock), else, while the game waits for a key, what to
// press, by what the player used last.
#include <SDL.h>

#include <optional>
#include <string>
#include <utility>

#include "device/host.h"

namespace zwerk::sdl {

enum class PlayerInput { kKeys, kPad };

// What a key or a controller's button or stick pressed says the player uses.
std::optional<PlayerInput> InputOf(const SDL_Event& event);

class WindowTitle {
 public:
  explicit WindowTitle(std::string name) : name_(std::move(name)) {}

  // Shown until `until` on the wall clock, or, without it, until the next
  // notice; an empty notice ends the one shown.
  void Notice(std::string notice, std::optional<host::Nanos> until);
  bool waiting() const { return waiting_; }
  void Waiting(bool waiting) { changed_ |= std::exchange(waiting_, waiting) != waiting; }
  void Used(PlayerInput input) { changed_ |= std::exchange(input_, input) != input; }

  // The title at `now` on the wall clock (a notice past its time ended),
  // when it is not the one last given.
  std::optional<std::string> Update(host::Nanos now);
  // When the notice shown ends, for a rest to wake at.
  std::optional<host::Nanos> noticeEnds() const { return until_; }

 private:
  std::string name_;
  std::string notice_;
  std::optional<host::Nanos> until_;
  bool waiting_ = false;
  PlayerInput input_ = PlayerInput::kKeys;
  bool changed_ = true;
};

}  // namespace zwerk::sdl
