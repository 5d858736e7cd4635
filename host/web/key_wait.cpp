/*
 * Times an unbroken run of input waits from its first; a sleep ends it.
 */
#include "host/web/key_wait.h"

namespace zwerk::web {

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

}  // namespace zwerk::web
