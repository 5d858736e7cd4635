#pragma once
// The --trace file: one JSON object a line at every screen start and frame end.
#include <functional>
#include <ostream>

#include "host/host.h"
#include "shell/run_observer.h"

namespace zwerk::trace {

class TraceWriter : public RunObserver {
 public:
  using Clock = std::function<host::Nanos()>;
  TraceWriter(std::ostream& out, Clock now) : out_(out), now_(std::move(now)) {}

  void ScreenStarted(const GameState& state) override;
  void FrameEnded(const GameState& state, FrameEnd how, bool bailed) override;

 private:
  void Write(const GameState& state, const char* at, bool bailed);

  std::ostream& out_;
  Clock now_;
};

}  // namespace zwerk::trace
