/*
 * Hands out queued keys as they fall due and, while any remain, swallows the player's own.
 */
#include "host/key_playback.h"

namespace zwerk::host {

namespace {
constexpr int kEscsToStop = 2;
const std::string kEsc(1, '\x1b');
}  // namespace

KeyPlayback::KeyPlayback(std::vector<TimedKey> keys) : keys_(keys.begin(), keys.end()) {}

std::optional<Nanos> KeyPlayback::next() const {
  if (keys_.empty()) return std::nullopt;
  return keys_.front().at;
}

void KeyPlayback::DropPlayerKeys(std::vector<KeyEvent>& keys) {
  if (!active()) return;
  // The count lasts between calls, so the two Escs may come in different batches with other keys
  // between them.
  for (const KeyEvent& key : keys)
    if (key.keyString == kEsc && ++escPressed_ >= kEscsToStop) keys_.clear();
  // Reached also when the second Esc has just stopped the playback, so that Esc is not passed on.
  keys.clear();
}

void KeyPlayback::TakeDue(Nanos now, std::vector<KeyEvent>& out) {
  while (!keys_.empty() && keys_.front().at <= now) {
    out.push_back(std::move(keys_.front().event));
    keys_.pop_front();
  }
}

}  // namespace zwerk::host
