// The cost of showing one frame in the game's window: palette lookup of
// 64,000 pixels, upload, whole-factor scaling and present. Run it with
// SDL_VIDEODRIVER=dummy, or under a real or virtual X display.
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

void BM_SdlPresentFrame(benchmark::State& state) {
  std::string error;
  SdlHost* host = SharedHost(error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  Frame frame;
  for (int i = 0; i < Frame::kVisibleBytes; ++i)
    frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + i / 320);
  std::uint8_t shade = 0;
  for (auto _ : state) {
    // A different picture every time, as in the run where every frame reloads the street.
    frame.palette[0].r = static_cast<std::uint8_t>(++shade & 63);
    host->PresentNow(frame);
  }
  state.SetItemsProcessed(state.iterations());
}
// Wall time: the renderer may do its drawing on other threads.
BENCHMARK(BM_SdlPresentFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace zwerk

#endif  // ZWERK_BENCH_SDL
