#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <utility>

#include "device/key_string.h"
#include "device/retrace.h"
#include "host/frame_scaler.h"
#include "host/game_time.h"
#include "host/web/browser_pad.h"
#include "recording/key_script.h"

// The page's side, in host/web/library_zwerk.js.
extern "C" {
void zwerk_attach();
// The page's clock in milliseconds: performance.now() less the time the page
// was hidden, so it stands still while nobody can see the game.
double zwerk_now();
// How many times the page has been hidden so far.
int zwerk_times_hidden();
// Both return to the browser until then (Asyncify).
void zwerk_sleep_until(double wallMs);
void zwerk_wait_for_event(double wallMs);
// The oldest input event the page queued: -1 when there is none, else its
// kind and modifiers (kEvent* below), with a key's code and key copied out,
// or a pad's number, its button or axis and the value in `numbers`.
int zwerk_next_event(char* code, int codeSize, char* key, int keySize, double* numbers);
// A key the game took, as a key script's line, and its moment in milliseconds.
void zwerk_took_key(const char* line, double atMs);
// The game waits for a key (1) or plays on (0).
void zwerk_key_wait(int waiting);
// The picture in `pixels` is new in this rectangle: drawn at the display's
// next refresh, with whatever else is new by then.
void zwerk_show(const std::uint32_t* pixels, int x, int y, int w, int h);
void zwerk_write_saves();
void zwerk_save_failed(const char* why);
void zwerk_ended(int status, double gameMs);
}

namespace zwerk {
namespace {

constexpr int kEventKeyDown = 0, kEventKeyUp = 1, kEventBlur = 2, kEventPadButton = 3,
              kEventPadAxis = 4, kEventPadGone = 5, kEventKind = 7;
constexpr int kEventRepeat = 8, kEventCtrl = 16, kEventAlt = 32, kEventMeta = 64;

constexpr host::Nanos kMilli = 1'000'000;
// Run frames further apart than this are not one run's: a hide between
// them is no reason to pause (at speed 1 a frame lasts four refreshes).
constexpr host::Nanos kRunFrameGap = retrace::RefreshStart(10);
// How often the saved files are looked at: a look costs a few file system
// calls, and a waiting menu waits 70 times a second.
constexpr host::Nanos kSaveLookInterval = 200 * kMilli;

host::Nanos PerformanceNow() { return std::llround(zwerk_now() * 1e6); }
double ToMs(host::Nanos wall) { return static_cast<double>(wall) / 1e6; }
// A pad's or a button's number from the page; -1, which names none, for
// anything else.
int WholeNumber(double v) {
  return std::isfinite(v) && v >= 0 && v < 1e6 ? static_cast<int>(v) : -1;
}

}  // namespace

WebHost::WebHost()
    : WallHost(PerformanceNow, [](Nanos wall) { zwerk_sleep_until(ToMs(wall)); }),
      pixels_(static_cast<std::size_t>(Frame::kVisibleBytes)) {
  // The canvas starts blank: the first picture is drawn whole.
  ForgetShown();
  TapKeys([this](const host::TimedKey& key) { Took(key); });
  zwerk_attach();
}

void WebHost::KeepSaves(web::SaveMirror* saves) {
  saves_ = saves;
  try {
    saves_->Restore();
  } catch (const std::exception& e) {
    zwerk_save_failed(e.what());
  }
}

void WebHost::Persist(bool now) {
  if (!saves_) return;
  // A hidden page may be closed before its clock moves again: what the game
  // wrote is kept now.
  if (const int hides = zwerk_times_hidden(); hides != hidesAtSaveLook_) {
    hidesAtSaveLook_ = hides;
    now = true;
  }
  const Nanos wall = Wall();
  if (!now && wall - lastSaveLook_ < kSaveLookInterval) return;
  lastSaveLook_ = wall;
  try {
    if (saves_->CopyChanged()) zwerk_write_saves();
  } catch (const std::exception& e) {
    zwerk_save_failed(e.what());
  }
}

void WebHost::SleepUntil(Nanos deadline) {
  Flush();
  Slept();
  if (deadline <= Now()) return;
  CheckStop(deadline);
  Persist();
  pace().Waited(deadline);
}

void WebHost::WaitBegins(Nanos /*until*/, std::optional<Nanos>& rest) {
  // The saved files a resting loop may just have written are looked at
  // before, not a rest later.
  Persist(/*now=*/rest && !pace().ahead());
}

bool WebHost::WaitOnWall(Nanos until) {
  TakeEvents();
  bool key = PlayerKeyWaiting();
  while (!key && Wall() < until) {
    // A held direction's next repeat wakes the wait too.
    zwerk_wait_for_event(ToMs(pace().WallAt(std::min(until, pads_.nextRepeat().value_or(until)))));
    Persist();  // the page hiding wakes the wait for this
    TakeEvents();
    key = PlayerKeyWaiting();
  }
  return key;
}

void WebHost::KeyWaitChanged(bool waiting) { zwerk_key_wait(waiting ? 1 : 0); }

void WebHost::Took(const host::TimedKey& key) {
  zwerk_took_key(recording::KeyScriptLine(key.at - lastTaken_, key.event.keyString).c_str(),
                 ToMs(key.at));
  lastTaken_ = key.at;
}

void WebHost::RunFrameDrawn() {
  // The player looked away: the page hidden, or a controller unplugged.
  const int away = zwerk_times_hidden() + padsGone_;
  if (away != awayAtRunFrame_ && Now() - lastRunFrame_ <= kRunFrameGap)
    keys().push_back(host::KeyEvent{keys::kSpace});  // the pause
  awayAtRunFrame_ = away;
  lastRunFrame_ = Now();
}

void WebHost::TakeEvents() {
  std::vector<host::KeyEvent>& pending = keys();
  char code[64], key[64];
  double numbers[3];
  for (int event; (event = zwerk_next_event(code, sizeof code, key, sizeof key, numbers)) >= 0;) {
    const auto pad = static_cast<host::PadKeys::PadId>(WholeNumber(numbers[0]));
    const int index = WholeNumber(numbers[1]);
    switch (event & kEventKind) {
      case kEventKeyDown: {
        const web::BrowserKeyDown down{code,
                                       key,
                                       (event & kEventCtrl) != 0,
                                       (event & kEventAlt) != 0,
                                       (event & kEventMeta) != 0,
                                       (event & kEventRepeat) != 0};
        if (std::optional<std::string> s = keyboard_.KeyDown(down))
          pending.push_back(host::KeyEvent{std::move(*s)});
        break;
      }
      case kEventKeyUp:
        keyboard_.KeyUp(code);
        break;
      case kEventBlur:
        keyboard_.Blur();
        pads_.ReleaseAll();
        break;
      case kEventPadButton:
        if (const std::optional<host::PadButton> button = web::StandardPadButton(index))
          pads_.Button(pad, *button, numbers[2] != 0, Wall(), pending);
        break;
      case kEventPadAxis:
        if (const std::optional<host::PadAxis> axis = web::StandardPadAxis(index))
          pads_.Axis(pad, *axis, web::PadAxisValue(numbers[2]), Wall(), pending);
        break;
      case kEventPadGone:
        pads_.Forget(pad);
        ++padsGone_;
        break;
      default:
        break;
    }
  }
  pads_.Repeat(Wall(), pending);
}

bool WebHost::Draw(const Frame& frame) {
  std::optional<host::Rect> changed;
  if (!shownKnown() || frame.palette != shown().palette) {
    // The canvas's bytes are red, green, blue and alpha in memory order.
    colours_ =
        host::OutputColours(frame.palette, [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
          return 0xFF000000u | std::uint32_t{b} << 16 | std::uint32_t{g} << 8 | r;
        });
    changed = host::Rect{0, 0, Frame::kWidth, Frame::kHeight};
  } else {
    changed = host::ChangedRect(frame, shown());
    if (!changed) return false;
  }
  const host::Rect r = host::ScaleRect(frame, colours_, *changed, 1, 1,
                                       host::PixelTarget{pixels_.data(), Frame::kWidth}, 0, 0);
  zwerk_show(pixels_.data(), r.x, r.y, r.w, r.h);
  return true;
}

void WebHost::End(int status) {
  if (latest()) Show(*latest());
  Persist(/*now=*/true);
  zwerk_ended(status, ToMs(Now()));
}

}  // namespace zwerk
