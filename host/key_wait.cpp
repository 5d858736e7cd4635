/*
 * Times unbroken input waiting from its first wait; a sleep restarts the count.
 */
#include "host/key_wait.h"

namespace zwerk::host {

void KeyWaitWatch::InputWait(host::Nanos now) {
  if (!sinceSleep_) {
    sinceSleep_ = true;
    since_ = now;
  }
  waiting_ = now - since_ >= kAfter;
}

void KeyWaitWatch::Slept() {
  sinceSleep_ = false;
  waiting_ = false;
}

}  // namespace zwerk::host
