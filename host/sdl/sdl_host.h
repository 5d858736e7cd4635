#pragma once
// The real machine: a window, the keyboard and the performance counter,
// through SDL2. Nothing of SDL shows here, so the game sees only host::Host.
//
// The frame is shown when the game stops to wait (a retrace wait, a timed
// wait, an idle poll), at most once per refresh: that is when the old
// display's next refresh caught a finished picture. A game that works for a
// whole refresh without waiting is shown at its next Present.
#include <memory>
#include <vector>

#include "host/host.h"

namespace zwerk {

class SdlHost : public host::Host {
 public:
  // Opens the window; throws std::runtime_error when SDL cannot.
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  host::Nanos Now() override;
  void SleepUntil(host::Nanos deadline) override;
  void WaitForInput(host::Nanos deadline) override;
  void TakeKeys(std::vector<host::KeyEvent>& out) override;
  void Present(const Frame& frame) override;

  // Draws the frame in the window at once, bypassing the once-per-refresh rule.
  void PresentNow(const Frame& frame);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zwerk
