// The settings file as a player may have edited it: any bytes read without
// a crash, and what the game writes back reads back the same, warning-free.
// Then the window's close through its real path, on the input as the file
// in a scratch folder (the first byte choosing which of the window's values
// changed): a file the game may write reads back as it did with those
// values set, and any other is left byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "settings/settings.h"

namespace {

using namespace zwerk;

std::string ReadBack(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const settings::Loaded first = settings::ParseSettings(input);
  const settings::Loaded again = settings::ParseSettings(settings::FormatSettings(first.settings));
  ZWERK_FUZZ_CHECK(again.warnings.empty() && again.settings == first.settings);
  if (size == 0) return 0;

  const unsigned changes = data[0];
  const std::string_view text = input.substr(1);
  fuzz::WriteScratch("settings.ini", data + 1, size - 1);
  const std::filesystem::path file = fuzz::ScratchFolder() / "settings.ini";
  const settings::Loaded started = settings::LoadSettings(file);
  settings::Settings now = started.settings;
  if (changes & 1) now.x = -100'000;
  if (changes & 2) now.y = 7;
  if (changes & 4) now.width = 16'384;
  if (changes & 8) now.height = 200;
  if (changes & 16) now.window.fullscreen = !now.window.fullscreen.value_or(false);
  if (changes & 32) now.window.aspect = settings::Aspect::kSquare;
  if (changes & 64) now.window.scaling = settings::Scaling::kWholeFactors;
  if (changes & 128) now.maximised = !now.maximised.value_or(false);
  const std::optional<std::string> problem = settings::KeepWindow(file, started.settings, now);
  const std::string after = ReadBack(file);
  const settings::Loaded parsed = settings::ParseSettings(text);
  if (text.size() > 64 * 1024 || parsed.GaveNoSetting()) {
    ZWERK_FUZZ_CHECK(after == text);
    return 0;
  }
  ZWERK_FUZZ_CHECK(!problem || after == text);
  if (problem) return 0;  // grown too large
  settings::Settings want = parsed.settings;
  want.x = now.x, want.y = now.y, want.width = now.width, want.height = now.height;
  want.window = now.window;
  want.maximised = now.maximised;
  const settings::Settings got = settings::ParseSettings(after).settings;
  // A value the window left as the file gave it may be unset in the file
  // and the default in `now`.
  const auto same = [](auto a, auto b, auto otherwise) {
    return a.value_or(otherwise) == b.value_or(otherwise);
  };
  ZWERK_FUZZ_CHECK(got.x == want.x && got.y == want.y && got.width == want.width &&
                   got.height == want.height);
  ZWERK_FUZZ_CHECK(same(got.maximised, want.maximised, false));
  ZWERK_FUZZ_CHECK(same(got.window.fullscreen, want.window.fullscreen, false));
  ZWERK_FUZZ_CHECK(same(got.window.aspect, want.window.aspect, settings::Aspect::kFourThree));
  ZWERK_FUZZ_CHECK(same(got.window.scaling, want.window.scaling, settings::Scaling::kFill));
  ZWERK_FUZZ_CHECK(got.pauseWhenAway == want.pauseWhenAway && got.keys == want.keys &&
                   got.controller == want.controller);
  return 0;
}
