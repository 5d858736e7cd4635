#pragma once
// The player's request to end the program (the window's close button, a
// termination signal) as every host hands it to the game: one key, F10, which
// no screen acts on, so it ends whatever wait the game is in; after it every
// key wait ends at once and the next plain poll ends the program. So a save
// that follows a wait (the level end's unlock) still happens, however close
// to it the request came.
#include <string>
#include <vector>

#include "device/host.h"

namespace zwerk::host {

class CloseRequest {
 public:
  void Ask() { asked_ = true; }
  // The key is still to be handed: a wait for input may end for it.
  bool KeyDue() const { return asked_ && !handed_; }
  // At the first look at the keys after the request.
  void HandKey(std::vector<KeyEvent>& out) {
    if (!KeyDue()) return;
    out.push_back(KeyEvent{kCloseKey});
    handed_ = true;
  }
  bool handed() const { return handed_; }
  // Every poll after the key was handed ends the program.
  void AtPoll() const {
    if (handed_) throw ProgramExit{0};
  }

 private:
  bool asked_ = false, handed_ = false;
};

}  // namespace zwerk::host
