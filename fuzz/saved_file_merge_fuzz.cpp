// The page's merge of a tab's saved file with the one the browser keeps,
// whatever either holds: it keeps one side as it is or gives the game's own
// line, which reads back as the game's merge of what the two read as.
//
// The input: a first byte (bit 0: the high-score file, else the unlock file;
// bits 1 and 2: no kept copy, no copy of the tab's), a second byte of how
// much of the rest is the kept copy (in 255ths), then the two copies.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "device/integer_text.h"
#include "fuzz/fuzz_support.h"
#include "host/web/saved_file_merge.h"
#include "save/saved_files.h"

namespace {

using namespace zwerk;

std::optional<std::vector<std::int16_t>> Read(std::optional<std::string_view> bytes,
                                              std::size_t count) {
  if (!bytes) return std::nullopt;
  return ParseIntegers(bytes->substr(0, kIntegerFileBound), count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool scores = (data[0] & 1) != 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t split = rest.size() * data[1] / 255;
  std::optional<std::string_view> kept = rest.substr(0, split), ours = rest.substr(split);
  if (data[0] & 2) kept.reset();
  if (data[0] & 4) ours.reset();
  const std::size_t count = scores ? HighScores{}.size() : UnlockFlags{}.size();
  const auto k = Read(kept, count), o = Read(ours, count);

  const web::SavedFileMerge m =
      web::MergeSavedFile(scores ? kHighScoreFileName : kUnlockFileName, kept, ours);
  using Keep = web::SavedFileMerge::Keep;
  ZWERK_FUZZ_CHECK(m.keep == (!o ? Keep::kKept : !k ? Keep::kOurs : Keep::kMerged));
  if (m.keep != Keep::kMerged) return 0;
  const auto merged = ParseIntegers(m.merged, count);
  ZWERK_FUZZ_CHECK(merged && m.merged == FormatIntegerLine(*merged));
  for (std::size_t i = 0; i < count; ++i) {
    const std::int16_t expected = scores         ? std::max((*k)[i], (*o)[i])
                                  : (*o)[i] != 0 ? (*o)[i]
                                                 : (*k)[i];
    ZWERK_FUZZ_CHECK((*merged)[i] == expected);
  }
  return 0;
}
