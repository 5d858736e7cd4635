// The cost of showing one frame in the game's window: finding what changed,
// palette lookup, whole-factor scaling and sending it to the display, for a
// whole new picture and for a run frame where only the skater moved. Run it
// with SDL_VIDEODRIVER=dummy, or under a real or virtual X display.
#if ZWERK_BENCH_SDL

#include <benchmark/benchmark.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "device/frame.h"
#include "host/sdl/sdl_host.h"

namespace zwerk {
namespace {

// One window for every run of the benchmark, opened when first needed.
SdlHost* SharedHost(std::string& error) {
  static std::unique_ptr<SdlHost> host;
  static std::string openError;
  if (!host && openError.empty()) {
    try {
      host = std::make_unique<SdlHost>();
    } catch (const std::exception& e) {
      openError = e.what();
    }
  }
  error = openError;
  return host.get();
}

Frame PatternFrame() {
  Frame frame;
  for (int i = 0; i < Frame::kVisibleBytes; ++i)
    frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + i / 320);
  return frame;
}

void BM_SdlPresentWholeFrame(benchmark::State& state) {
  std::string error;
  SdlHost* host = SharedHost(error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  Frame frame = PatternFrame();
  std::uint8_t shade = 0;
  for (auto _ : state) {
    // A palette change redraws every pixel, like a new picture with its own colours.
    frame.palette[0].r = static_cast<std::uint8_t>(++shade & 63);
    host->PresentNow(frame);
  }
  state.SetItemsProcessed(state.iterations());
}
// Wall time: the display may do its part on other threads.
BENCHMARK(BM_SdlPresentWholeFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SdlPresentRunFrame(benchmark::State& state) {
  std::string error;
  SdlHost* host = SharedHost(error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  Frame frame = PatternFrame();
  host->PresentNow(frame);
  int x = 0;
  std::uint8_t colour = 0;
  for (auto _ : state) {
    // The skater, about 20 by 40 pixels, two pixels on from the last frame.
    x = (x + 2) % 280;
    ++colour;
    for (int y = 100; y < 140; ++y)
      for (int dx = 0; dx < 22; ++dx) frame.At(x + dx, y) = colour;
    host->PresentNow(frame);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SdlPresentRunFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace zwerk

#endif  // ZWERK_BENCH_SDL
