// The cost of showing one frame in the game's window: finding what changed,
// palette lookup, whole-factor scaling and sending it to the display, for a
// whole new picture and for a run frame where only the skater moved, drawn
// into the window's surface and through SDL's renderer (as on Wayland). Run
// it with SDL_VIDEODRIVER=dummy, or under a real or virtual display.
#if ZWERK_BENCH_SDL

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <string>

#include "device/frame.h"
#include "host/sdl/sdl_host.h"

namespace zwerk {
namespace {

// The window shapes measured: whole 5x6 pixels (1600x1200), square pixels
// (1600x1000) and sharp 4:3 scaling (1280x960); 3 to 5 the same through the
// renderer.
WindowSettings ShapeOf(std::int64_t arg) {
  WindowSettings settings;
  settings.scale = 5;
  if (arg % 3 == 1) settings.aspect = settings::Aspect::kSquare;
  if (arg % 3 == 2) settings.scale = 4;
  return settings;
}

const char* NameOf(std::int64_t arg) {
  static const char* const kNames[] = {"4:3 whole 1600x1200",       "square 1600x1000",
                                       "4:3 sharp 1280x960",        "renderer 4:3 whole 1600x1200",
                                       "renderer square 1600x1000", "renderer 4:3 sharp 1280x960"};
  return kNames[arg];
}

// One window per shape for every run of the benchmarks, opened when first needed.
SdlHost* OpenHost(benchmark::State& state) {
  static std::map<std::int64_t, std::unique_ptr<SdlHost>> hosts;
  static std::map<std::int64_t, std::string> errors;
  const std::int64_t shape = state.range(0);
  state.SetLabel(NameOf(shape));
  if (!hosts[shape] && errors[shape].empty()) {
    // SDL's own variable, as a player would set it.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", shape >= 3 ? "1" : "0", 1);
    try {
      hosts[shape] = std::make_unique<SdlHost>(ShapeOf(shape));
    } catch (const std::exception& e) {
      errors[shape] = e.what();
    }
  }
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  if (!hosts[shape]) state.SkipWithError(errors[shape].c_str());
  return hosts[shape].get();
}

Frame PatternFrame() {
  Frame frame;
  for (int i = 0; i < Frame::kVisibleBytes; ++i)
    frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + i / 320);
  return frame;
}

void BM_SdlPresentWholeFrame(benchmark::State& state) {
  SdlHost* const host = OpenHost(state);
  if (!host) return;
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
BENCHMARK(BM_SdlPresentWholeFrame)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SdlPresentRunFrame(benchmark::State& state) {
  SdlHost* const host = OpenHost(state);
  if (!host) return;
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
BENCHMARK(BM_SdlPresentRunFrame)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace zwerk

#endif  // ZWERK_BENCH_SDL
