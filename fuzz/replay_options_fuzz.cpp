// zwerk-replay's command line: the input is its arguments, split at NUL bytes.
// Every list is taken or refused with a usage error that is safe to print; taken times stay in
// range.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/replay/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zwerk::replay;
  const std::vector<std::string> args = zwerk::fuzz::ArgsOf(data, size);
  try {
    const Options options = ParseOptions(args);
    constexpr std::int64_t kHundredYearsMs = 3'200'000'000'000;
    ZWERK_FUZZ_CHECK(options.untilMs >= 0 && options.untilMs < kHundredYearsMs);
    for (const Shot& shot : options.shots)
      ZWERK_FUZZ_CHECK(shot.atMs >= 0 && shot.atMs < kHundredYearsMs && !shot.file.empty());
    for (const std::int64_t at : options.textAtMs)
      ZWERK_FUZZ_CHECK(at >= 0 && at < kHundredYearsMs);
  } catch (const UsageError& e) {
    ZWERK_FUZZ_CHECK(zwerk::fuzz::SafeOnTerminal(e.what()));
  }
  return 0;
}
