#pragma once
// The game's own time, the same on every host. It moves only by these rules,
// never by how long the machine took, so a frame lasts the same number of
// refreshes on a fast machine, a slow one and the headless host, and a key
// script plays the same everywhere. A real host sleeps until the wall clock
// catches up with it; the headless host jumps.
#include "device/host.h"
#include "device/retrace.h"

namespace zwerk::host::game_time {

// What one keyboard poll costs. Longer than the retrace interval, so the
// work of one frame never fits twice into one retrace.
inline constexpr Nanos kPollCost = 1'000'000;

// When a poll that starts at `t` and costs `cost` is over. A poll always
// leaves the retrace interval it was made in, whatever it costs: the status
// the next wait reads is the next refresh's.
constexpr Nanos AfterPoll(Nanos t, Nanos cost) {
  const Nanos end = t + cost;
  if (!retrace::InRetrace(t)) return end;
  const Nanos retraceEnd =
      retrace::RefreshStart(retrace::RefreshIndex(t)) + retrace::kRetraceInterval;
  return end > retraceEnd ? end : retraceEnd;
}

// After a wait for `deadline`: the deadline, however late the host woke.
constexpr Nanos AfterWait(Nanos t, Nanos deadline) { return deadline > t ? deadline : t; }

// After a wait for `deadline` that a key ended when the host's clock read
// `woke`: inside the wait, never before it began nor past its deadline.
constexpr Nanos AfterWake(Nanos t, Nanos deadline, Nanos woke) {
  if (woke < t) return t;
  return woke < deadline ? woke : AfterWait(t, deadline);
}

}  // namespace zwerk::host::game_time
