#pragma once
// The --trace file: one JSON object a line at every screen start and frame end.
#include <functional>
#include <ostream>

#include "device/host.h"
#include "game/run_observer.h"

namespace zwerk::recording {

class TraceWriter : public RunObserver {
 public:
  using Clock = std::function<host::Nanos()>;
  // Appends more fields to a record, each as ,"name":value.
  using Extra = std::function<void(std::ostream&)>;
  // `now` is the game's clock, the same on every host; a host may add its own
  // readings (the window its wall clock) through `extra`.
  TraceWriter(std::ostream& out, Clock now, Extra extra = {})
      : out_(out), now_(std::move(now)), extra_(std::move(extra)) {}

  // Each record reaches the file as it is written, so a program that is
  // stopped or crashes still leaves a whole trace.
  void FlushEachRecord() { flush_ = true; }

  void ScreenStarted(const GameState& state) override;
  void FrameEnded(const GameState& state, FrameEnd how, bool bailed) override;

 private:
  void Write(const GameState& state, const char* at, bool bailed);

  std::ostream& out_;
  Clock now_;
  Extra extra_;
  bool flush_ = false;
};

}  // namespace zwerk::recording
