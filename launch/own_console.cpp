#include "launch/own_console.h"

namespace zwerk::launch {

// With input or output sent elsewhere the program was started by someone who
// reads them there, and nobody might be at the keys to answer.
bool KeepOpenAtEnd(const ConsoleFacts& facts) {
  return facts.programs == 1 && facts.input && facts.output;
}

}  // namespace zwerk::launch
