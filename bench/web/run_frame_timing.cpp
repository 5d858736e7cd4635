// One run frame's own work timed in a plain loop, on the run frame
// benchmark's scenario (bench/run_frame_rig.h), for the browser, where
// Google Benchmark is not to be had: web/CMakeLists.txt builds it with the
// game's own flags, and bench/CMakeLists.txt natively, to hold the two side
// by side. Prints the median of a few rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/run_frame_rig.h"

int main() {
  zwerk::BenchRig rig;
  constexpr int kWarmUp = 2000, kFrames = 20000, kRounds = 7;
  for (int i = 0; i < kWarmUp; ++i) rig.RunFrame();
  std::vector<double> micros;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) rig.RunFrame();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    micros.push_back(took.count() / kFrames);
  }
  std::sort(micros.begin(), micros.end());
  std::printf("run frame: %.2f us (median of %d rounds of %d frames; fastest %.2f, slowest %.2f)\n",
              micros[kRounds / 2], kRounds, kFrames, micros.front(), micros.back());
  return 0;
}
