// The cost of one run frame's own work (street picture, skater, key poll,
// tricks, obstacles and rules; no retrace waits), against a plain copy of
// 64,000 bytes measured in the same run. The frame benchmark reports the
// ratio as its "per_64k_copy" counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/run_frame_rig.h"

namespace zwerk {
namespace {

// Nanoseconds per plain copy of 64,000 bytes.
double CopyNanos() {
  std::vector<std::uint8_t> src(Frame::kVisibleBytes, 7), dst(Frame::kVisibleBytes);
  constexpr int kCopies = 20000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCopies; ++i) {
    src[static_cast<std::size_t>(i % 64)] = static_cast<std::uint8_t>(i);
    std::memcpy(dst.data(), src.data(), dst.size());
    benchmark::ClobberMemory();
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::nano>(elapsed).count() / kCopies;
}

void BM_RunFrameWork(benchmark::State& state) {
  BenchRig rig;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    rig.RunFrame();
    benchmark::DoNotOptimize(rig.device->frame().bytes.data());
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const double frameNanos = std::chrono::duration<double, std::nano>(elapsed).count() /
                            static_cast<double>(state.iterations());
  state.counters["per_64k_copy"] = frameNanos / CopyNanos();
}
BENCHMARK(BM_RunFrameWork)->Unit(benchmark::kMicrosecond);

void BM_Copy64000Bytes(benchmark::State& state) {
  std::vector<std::uint8_t> src(Frame::kVisibleBytes, 7), dst(Frame::kVisibleBytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), dst.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Frame::kVisibleBytes);
}
BENCHMARK(BM_Copy64000Bytes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zwerk
