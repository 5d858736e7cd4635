// A run file read as --verify and --watch read it: any bytes give a run that
// the one writer writes back as the same bytes, or one refusal that prints
// safely on one line.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "recording/run_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zwerk;
  fuzz::WriteScratch("ride.zwrun", data, size);
  try {
    const recording::RunFile run = recording::ReadRunFile(fuzz::ScratchFolder() / "ride.zwrun");
    ZWERK_FUZZ_CHECK(run.keys.size() <= recording::kMaxRunKeys);
    host::Nanos last = run.start;
    for (const host::TimedKey& key : run.keys) {
      ZWERK_FUZZ_CHECK(key.at >= last);
      last = key.at;
    }
    // Read only what the writer writes (a CR before a line feed aside).
    const std::string text = recording::FormatRun(run);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.find('\r') == std::string_view::npos) ZWERK_FUZZ_CHECK(text == input);
    ZWERK_FUZZ_CHECK(recording::FormatRun(recording::ParseRun(text)) == text);
  } catch (const recording::RunFileError& e) {
    fuzz::CheckRefusal(e.what());
  }
  return 0;
}
