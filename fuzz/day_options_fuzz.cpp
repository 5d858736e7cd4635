// zwerk-day's command line: the input is its arguments, split at NUL bytes.
// Every list is taken or refused with a usage error that is safe to print; what is taken is in
// range.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "launch/game_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zwerk::launch;
  const std::vector<std::string> args = zwerk::fuzz::ArgsOf(data, size);
  try {
    const GameOptions options = ParseGameOptions(args);
    if (options.window.scale)
      ZWERK_FUZZ_CHECK(*options.window.scale >= 1 &&
                       *options.window.scale <= zwerk::settings::WindowOptions::kMaxScale);
    for (const auto* file :
         {&options.traceFile, &options.playFile, &options.recordFile, &options.watchFile})
      ZWERK_FUZZ_CHECK(!*file || !(*file)->empty());
    // A watch plays the run's keys alone and records none.
    ZWERK_FUZZ_CHECK(!options.watchFile || (!options.playFile && !options.recordFile));
  } catch (const UsageError& e) {
    ZWERK_FUZZ_CHECK(zwerk::fuzz::SafeOnTerminal(e.what()));
  }
  return 0;
}
