/*
 * Each setter only marks the title as changed, and Update clears the mark as it builds the text,
 * so frequent polling yields a string only after a change.
 */
#include "host/sdl/window_title.h"

#include <cstdlib>
#include <utility>

namespace zwerk::sdl {
namespace {

// A stick pushed this far is the player's, not a stick that drifts.
constexpr int kStickPushed = 16'384;

// The page's hint line, after the game's name.
struct Hint {
  PlayerInput input;
  const char* text;
};
constexpr Hint kHints[] = {
    {PlayerInput::kKeys, "waits for a key: Enter chooses, Space rides on"},
    {PlayerInput::kPad, "waits: A chooses, X rides on"},
};

const char* HintFor(PlayerInput input) {
  for (const Hint& h : kHints)
    if (h.input == input) return h.text;
  return kHints[0].text;
}

}  // namespace

std::optional<PlayerInput> InputOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      return PlayerInput::kKeys;
    case SDL_CONTROLLERBUTTONDOWN:
      return PlayerInput::kPad;
    case SDL_CONTROLLERAXISMOTION:
      // The value widens to int first, so a stick at -32768 gives 32768 without overflow.
      if (std::abs(event.caxis.value) >= kStickPushed) return PlayerInput::kPad;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

void WindowTitle::Notice(std::string notice, std::optional<host::Nanos> until) {
  notice_ = std::move(notice);
  // An empty notice keeps no end, or noticeEnds would wake a rest for nothing.
  until_ = notice_.empty() ? std::nullopt : until;
  changed_ = true;
}

std::optional<std::string> WindowTitle::Update(host::Nanos now) {
  // Before the mark is read, since ending a notice sets it: this same call then returns the title
  // without it.
  if (until_ && now >= *until_) Notice({}, std::nullopt);
  if (!std::exchange(changed_, false)) return std::nullopt;
  if (!notice_.empty()) return name_ + " - " + notice_;
  if (waiting_) return name_ + " - " + HintFor(input_);
  return name_;
}

}  // namespace zwerk::sdl
