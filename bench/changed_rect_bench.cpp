// Finding what changed in a frame, which the window and the page do at every
// refresh's look at the picture: a run frame (the skater moved) and a frame
// that is the same as the one shown, as most looks during a ride find.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "device/frame.h"
#include "host/frame_scaler.h"

namespace zwerk {
namespace {

Frame Street() {
  Frame frame;
  for (int i = 0; i < Frame::kVisibleBytes; ++i)
    frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i / 320 + i % 13);
  return frame;
}

void BM_ChangedRectRunFrame(benchmark::State& state) {
  const Frame shown = Street();
  Frame frame = shown;
  // The skater, 33 by 44 pixels in the middle of the street.
  for (int y = 131; y < 175; ++y)
    for (int x = 150; x < 183; ++x) frame.At(x, y) = 250;
  for (auto _ : state) benchmark::DoNotOptimize(host::ChangedRect(frame, shown));
}
BENCHMARK(BM_ChangedRectRunFrame)->Unit(benchmark::kMicrosecond);

void BM_ChangedRectSameFrame(benchmark::State& state) {
  const Frame shown = Street();
  const Frame frame = shown;
  for (auto _ : state) benchmark::DoNotOptimize(host::ChangedRect(frame, shown));
}
BENCHMARK(BM_ChangedRectSameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zwerk
