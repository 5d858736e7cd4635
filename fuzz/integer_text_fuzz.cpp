// The integer text reader: any bytes read as up to six items, and whatever it
// reads, written in the game's form, reads back the same.
#include <string_view>

#include "device/integer_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zwerk;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t count = 0; count <= 6; ++count) {
    const auto values = ParseIntegers(bytes, count);
    if (!values) continue;
    ZWERK_FUZZ_CHECK(values->size() == count);
    const std::string line = FormatIntegerLine(*values);
    ZWERK_FUZZ_CHECK(ParseIntegers(line, count) == values);
  }
  return 0;
}
