// Keyboard queue, retrace waits and waits of whole seconds.

#include "device/device.h"
#include "device/host.h"
#include "device/retrace.h"

namespace zwerk {

namespace {
// The PC system clock ticks 18.2 times a second.
constexpr host::Nanos TicksToNanos(std::int64_t ticks) { return ticks * 10'000'000'000 / 182; }
}  // namespace

void Device::TakeHostKeys(bool* anyKeyDown) {
  incoming_.clear();
  host_.TakeKeys(incoming_);
  for (host::KeyEvent& event : incoming_) {
    if (anyKeyDown) *anyKeyDown = true;
    // A full queue drops the key, as the keyboard buffer did.
    if (!event.keyString.empty() && keyQueue_.size() < kKeyQueueSize)
      keyQueue_.push_back(std::move(event.keyString));
  }
}

std::string Device::PollKey() {
  host_.Present(frame_);
  host_.KeyboardPolled();
  TakeHostKeys();
  if (keyQueue_.empty()) {
    // A tight polling loop (empty polls with no wait between them) may rest
    // until the next key or refresh instead of spinning a core. A couple of
    // polls in a row, as the intro's key checks make, are no such loop.
    if (++emptyPollsSinceWait_ >= kTightLoopPolls)
      host_.RestForInput(retrace::NextRefreshStart(host_.Now()));
    return {};
  }
  emptyPollsSinceWait_ = 0;
  std::string key = std::move(keyQueue_.front());
  keyQueue_.pop_front();
  return key;
}

std::string Device::WaitForKey() {
  // Once the player has asked to end, a key wait ends at once, so what the
  // game does after it (a save) still happens; the next poll then ends it.
  if (host_.Closing()) return host::kCloseKey;
  for (;;) {
    std::string key = PollKey();
    if (!key.empty()) return key;
  }
}

void Device::WaitRetrace() {
  host_.Present(frame_);
  emptyPollsSinceWait_ = 0;
  const host::Nanos now = host_.Now();
  if (retrace::InRetrace(now)) return;
  host_.SleepUntil(retrace::NextRefreshStart(now));
}

void Device::WaitNextRetrace() {
  host_.Present(frame_);
  emptyPollsSinceWait_ = 0;
  host_.SleepUntil(retrace::NextRefreshStart(host_.Now()));
}

void Device::RunFrameDrawn() { host_.RunFrameDrawn(); }

void Device::WaitSeconds(int seconds) {
  emptyPollsSinceWait_ = 0;
  // Keys already queued stay queued and do not end the wait; a close does.
  TakeHostKeys();
  if (host_.Closing()) return;
  const std::int64_t ticks = 18 * std::int64_t{seconds} + (seconds + 2) / 5;
  const host::Nanos deadline = host_.Now() + TicksToNanos(ticks);
  for (;;) {
    host_.Present(frame_);
    const host::Nanos now = host_.Now();
    if (now >= deadline) return;
    // One wait to the end: nothing new is shown before it or a key.
    host_.WaitForInput(deadline);
    bool keyDown = false;
    TakeHostKeys(&keyDown);
    if (keyDown) return;
  }
}

}  // namespace zwerk
