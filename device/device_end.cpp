// The two ways out: the fatal-error procedure and the normal end.
#include <iostream>

#include "device/device.h"
#include "device/retrace.h"
#include "os/terminal_text.h"

namespace zwerk {

void Device::Fatal(std::string_view message, std::string_view place) {
  Refuse(std::string(message) + ": " + std::string(place), 255);
}

void Device::Refuse(std::string_view text, int status) {
  // The prompt may wait for ever: other games on the save folder must not.
  saveLock_.Release();
  std::cerr << programName_ << ": " << ForTerminal(text, 4096) << '\n';
  EndLine();
  PrintLine(text);
  PrintItem("Hit any key to return to system");
  // A short pause so a key already on its way does not dismiss the message.
  const host::Nanos until = host_.Now() + 500'000'000;
  while (host_.Now() < until) {
    host_.Present(frame_);
    host_.SleepUntil(std::min(until, retrace::NextRefreshStart(host_.Now())));
  }
  TakeHostKeys();
  keyQueue_.clear();
  WaitForKey();
  TakeHostKeys();
  keyQueue_.clear();
  throw host::ProgramExit{status};
}

void Device::EndProgram() { throw host::ProgramExit{0}; }

}  // namespace zwerk
