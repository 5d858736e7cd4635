// A desktop's monitors and its panels' struts as any program may declare
// them: each monitor's usable area is a part of it, never empty, never
// outside it, and the window's monitor is one of the desktop's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "host/sdl/monitor_area.h"

namespace {

using namespace zwerk;

// The input read as 32-bit numbers, as the display server hands them; zero past its end.
class Numbers {
 public:
  Numbers(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int Next() {
    std::uint32_t v = 0;
    const std::size_t n = std::min<std::size_t>(4, size_ - std::min(at_, size_));
    if (n > 0) std::memcpy(&v, data_ + at_, n);
    at_ += 4;
    return static_cast<int>(v);
  }
  bool left() const { return at_ < size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Numbers in(data, size);
  sdl::Desktop desktop;
  desktop.width = in.Next();
  desktop.height = in.Next();
  const int monitors = 1 + (in.Next() & 3), struts = in.Next() & 7;
  // Monitors as RandR tells them: 16-bit places and sizes.
  for (int i = 0; i < monitors; ++i)
    desktop.monitors.push_back(
        {static_cast<std::int16_t>(in.Next()), static_cast<std::int16_t>(in.Next()),
         static_cast<std::uint16_t>(in.Next()), static_cast<std::uint16_t>(in.Next())});
  desktop.primary = in.Next();
  for (int i = 0; i < struts && in.left(); ++i) {
    sdl::Strut s;
    for (int* field : {&s.left, &s.right, &s.top, &s.bottom, &s.leftFrom, &s.leftTo, &s.rightFrom,
                       &s.rightTo, &s.topFrom, &s.topTo, &s.bottomFrom, &s.bottomTo})
      *field = in.Next();
    desktop.struts.push_back(s);
  }
  const host::Rect window{in.Next(), in.Next(), in.Next(), in.Next()};

  const std::optional<host::Rect> monitor = sdl::MonitorOf(desktop, window);
  ZWERK_FUZZ_CHECK(monitor && std::find(desktop.monitors.begin(), desktop.monitors.end(),
                                        *monitor) != desktop.monitors.end());
  for (const host::Rect& m : desktop.monitors) {
    const host::Rect usable = sdl::UsableOnMonitor(desktop, m);
    if (m.w <= 0 || m.h <= 0) {
      ZWERK_FUZZ_CHECK(usable == m);
      continue;
    }
    ZWERK_FUZZ_CHECK(usable.w > 0 && usable.h > 0);
    ZWERK_FUZZ_CHECK(usable.x >= m.x && usable.y >= m.y && usable.x + usable.w <= m.x + m.w &&
                     usable.y + usable.h <= m.y + m.h);
  }
  return 0;
}
