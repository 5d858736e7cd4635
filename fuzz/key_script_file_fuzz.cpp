// A key script read from a file, as --play and --keys read it: any bytes give
// presses in time order or one refusal that prints safely on one line.
#include "fuzz/fuzz_support.h"
#include "recording/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zwerk;
  fuzz::WriteScratch("script.keys", data, size);
  try {
    const auto script = recording::ReadKeyScriptFile(fuzz::ScratchFolder() / "script.keys");
    ZWERK_FUZZ_CHECK(static_cast<std::int64_t>(script.size()) <= recording::kMaxKeyScriptLines);
    host::Nanos last = 0;
    for (const host::TimedKey& key : script) {
      ZWERK_FUZZ_CHECK(key.at >= last);
      ZWERK_FUZZ_CHECK(key.event.keyString.size() <= 2);
      last = key.at;
    }
  } catch (const recording::KeyScriptFileError& e) {
    fuzz::CheckRefusal(e.what());
  }
  return 0;
}
