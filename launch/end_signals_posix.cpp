// The end signals on POSIX systems.
#include <signal.h>

#include <array>

#include "launch/end_signals.h"

namespace zwerk::launch {

namespace {

// SIGTERM first: the window's handler for it is the close every other one
// may be handed to.
constexpr std::array kEndSignals = {SIGTERM, SIGINT, SIGHUP};

// What a signal handler may touch: the first end signal and the handlers
// that were there before ours.
volatile sig_atomic_t endSignal = 0;
std::array<struct sigaction, kEndSignals.size()> before{};

bool IsPlainHandler(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler != SIG_DFL &&
         action.sa_handler != SIG_IGN;
}

sigset_t EndSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int number : kEndSignals) sigaddset(&set, number);
  return set;
}

void OnEndSignal(int number) {
  if (endSignal == 0) endSignal = number;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    if (kEndSignals[i] != number) continue;
    if (IsPlainHandler(before[i])) {
      before[i].sa_handler(number);  // the window's: it asks the window to close
    } else if (IsPlainHandler(before[0])) {
      before[0].sa_handler(kEndSignals[0]);  // the window knows no other: as SIGTERM
    } else {
      // No one to ask: end by the signal, as without us.
      ::signal(number, SIG_DFL);
      ::raise(number);
    }
  }
}

}  // namespace

void IgnoreWriteSignals() {
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
}

void HoldEndSignals() {
  const sigset_t held = EndSignalSet();
  ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

void EndOnSignalsAsOnClose() {
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    struct sigaction ours {};
    ours.sa_handler = OnEndSignal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_RESTART;
    ::sigaction(kEndSignals[i], &ours, &before[i]);
    // A signal ignored when the program started stays ignored (nohup).
    if ((before[i].sa_flags & SA_SIGINFO) == 0 && before[i].sa_handler == SIG_IGN)
      ::sigaction(kEndSignals[i], &before[i], nullptr);
  }
  const sigset_t held = EndSignalSet();
  ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

int StatusAfterSignals(int status) {
  return status == 0 && endSignal != 0 ? 128 + endSignal : status;
}

}  // namespace zwerk::launch
