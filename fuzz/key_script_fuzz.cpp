// The key-script parser: any text is read as presses in time order or refused
// naming a line of the script.
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "recording/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zwerk;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  try {
    const auto script = recording::ParseKeyScript(in);
    host::Nanos last = 0;
    for (const host::TimedKey& key : script) {
      ZWERK_FUZZ_CHECK(key.at >= last);
      ZWERK_FUZZ_CHECK(key.event.keyString.size() <= 2);
      last = key.at;
    }
  } catch (const recording::KeyScriptError& e) {
    ZWERK_FUZZ_CHECK(e.line >= 1);
  }
  return 0;
}
