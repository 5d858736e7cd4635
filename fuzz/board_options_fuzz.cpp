// zwerk-board's command line: the input is its arguments, split at NUL bytes.
// Every list is taken, with every number in its range, or refused on one
// printable line.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/board/board_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zwerk::board;
  const std::vector<std::string> all = zwerk::fuzz::ArgsOf(data, size);
  try {
    const BoardOptions o = ParseBoardOptions({all.begin() + 1, all.end()});
    ZWERK_FUZZ_CHECK(o.threads <= 256 && o.workers <= 256 && o.waiting <= 100'000);
    ZWERK_FUZZ_CHECK(o.settings.verifyLimit.count() >= 1 && o.settings.cacheFor.count() >= 0);
    ZWERK_FUZZ_CHECK(o.settings.runsPerMinute >= 1 && o.settings.runsAtOnce >= 1);
    ZWERK_FUZZ_CHECK(o.limits.requestTime.count() >= 100);
  } catch (const UsageError& e) {
    zwerk::fuzz::CheckRefusal(e.what());
  }
  return 0;
}
