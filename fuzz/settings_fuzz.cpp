// The settings file as a player may have edited it: any bytes read without
// a crash, and what the game writes back reads back the same, warning-free.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zwerk::settings::Loaded first =
      zwerk::settings::ParseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  const zwerk::settings::Loaded again =
      zwerk::settings::ParseSettings(zwerk::settings::FormatSettings(first.settings));
  if (!again.warnings.empty() || !(again.settings == first.settings)) std::abort();
  return 0;
}
