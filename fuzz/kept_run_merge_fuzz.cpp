// The page's merge of a tab's run with the one the browser keeps, whatever
// either holds: the tab's run stays only where the one reader takes it as a
// run of that level and the kept high scores, as the game reads them, are
// lower than its score.
//
// The input: a first byte (the level, 0 to 7, in bits 0 to 2; bit 3: no kept
// high-score file), a second byte of how much of the rest is that file (in
// 255ths), then the file and the tab's run.
#include <cstdint>
#include <optional>
#include <string_view>

#include "device/integer_text.h"
#include "fuzz/fuzz_support.h"
#include "host/web/kept_run_merge.h"
#include "recording/run_file.h"
#include "save/saved_merge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zwerk;
  if (size < 2) return 0;
  const int level = data[0] & 7;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t split = rest.size() * data[1] / 255;
  std::optional<std::string_view> scores = rest.substr(0, split);
  if (data[0] & 8) scores.reset();
  const std::string_view ours = rest.substr(split);

  const bool stays = web::OurRunStays(level, scores, ours);
  std::optional<recording::RunFile> run;
  try {
    run = recording::ParseRun(ours);
  } catch (const recording::RunFileError& e) {
    fuzz::CheckRefusal(e.what());
  }
  if (!run || level < 1 || level > kLevelCount || run->state.level != level) {
    ZWERK_FUZZ_CHECK(!stays);
    return 0;
  }
  const auto kept =
      scores ? ParseIntegers(scores->substr(0, kIntegerFileBound), kLevelCount) : std::nullopt;
  ZWERK_FUZZ_CHECK(stays == (!kept || (*kept)[std::size_t(level - 1)] < run->score));
  return 0;
}
