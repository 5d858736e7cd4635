#include "host/sdl/watch_control.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "host/sdl/window_keys.h"

namespace zwerk::sdl {

namespace {

constexpr WallNanos kMilli = 1'000'000;
// How often a paused watch looks at the clock of its own accord; a key or
// any other event wakes it at once.
constexpr WallNanos kPausedLook = 250 * kMilli;

bool IsModifier(SDL_Scancode key) { return key >= SDL_SCANCODE_LCTRL && key <= SDL_SCANCODE_RGUI; }

}  // namespace

WatchControl::WatchControl(bool pauseWhenAway)
    : started_(WallNow()), pace_(started_), pauseWhenAway_(pauseWhenAway) {}

WatchControl::Heard WatchControl::Take(const SDL_Event& event) {
  const WallNanos now = WallNow();
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      if (WindowCommandOf(key.scancode, key.mod)) return Heard::kNotMine;
      // A key held since the ride repeats: only a new press ends the level end.
      if (over_)
        return IsModifier(key.scancode) || event.key.repeat ? Heard::kTaken : Heard::kLeave;
      if (key.scancode == SDL_SCANCODE_ESCAPE) return Heard::kLeave;
      if (key.scancode == SDL_SCANCODE_SPACE && event.key.repeat == 0) pace_.TogglePause(now);
      if (key.scancode == SDL_SCANCODE_RIGHT) pace_.SetFast(true, now);
      return Heard::kTaken;
    }
    case SDL_KEYUP:
      if (event.key.keysym.scancode == SDL_SCANCODE_RIGHT) pace_.SetFast(false, now);
      return Heard::kTaken;
    case SDL_CONTROLLERBUTTONDOWN:
      if (over_ || event.cbutton.button == SDL_CONTROLLER_BUTTON_B) return Heard::kLeave;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_X ||
          event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
        pace_.TogglePause(now);
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) pace_.SetFast(true, now);
      return Heard::kTaken;
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) pace_.SetFast(false, now);
      return Heard::kTaken;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_CONTROLLERAXISMOTION:
      return Heard::kTaken;
    case SDL_WINDOWEVENT:
      // Away from the window nothing is held, and a watch may pause itself.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        pace_.SetFast(false, now);
        if (pauseWhenAway_ && !pace_.paused() && !over_) pace_.TogglePause(now);
      }
      return Heard::kNotMine;
    default:
      return Heard::kNotMine;
  }
}

void WatchControl::RideOver(std::string said) {
  over_ = true;
  said_ = std::move(said);
  const WallNanos now = WallNow();
  if (pace_.paused()) pace_.TogglePause(now);
  pace_.SetFast(false, now);
}

WallNanos WatchControl::WallAt(WallNanos moment) const {
  const WallNanos now = WallNow();
  return pace_.RealAt(moment, now).value_or(now + kPausedLook);
}

void WatchControl::SleepUntil(WallNanos moment, const std::function<bool()>& answer) const {
  for (;;) {
    const WallNanos now = WallNow();
    if (const std::optional<WallNanos> at = pace_.RealAt(moment, now)) {
      if (*at <= now) return;
      // A change of pace during the sleep counts from when it is handled.
      SleepUntilWall(*at);
      continue;
    }
    SDL_WaitEventTimeout(nullptr, static_cast<int>(kPausedLook / kMilli));
    if (answer()) return;
  }
}

std::string WatchControl::Line() const {
  if (over_)
    return "a watched run's end: " + (said_.empty() ? "" : said_ + "; ") + "any key leaves";
  if (pace_.paused()) return "watching a run, paused: Space goes on, Esc leaves";
  if (pace_.fast()) return "watching a run four times as fast";
  return "watching a run: Space pauses, Right held goes fast, Esc leaves";
}

}  // namespace zwerk::sdl
