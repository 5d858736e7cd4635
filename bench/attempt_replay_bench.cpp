// A kept attempt played again whole, as zwerk-replay --verify and the board
// check a run: one at a time and side by side on several cores.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tools/replay/attempt_replay.h"

namespace {

namespace fs = std::filesystem;

fs::path DataDir() {
  if (const char* dir = std::getenv("ZWERK_DATA_DIR"); dir && *dir) return dir;
  return fs::read_symlink("/proc/self/exe").parent_path() / "data";
}

// Level 1 with every trick at speed 3, kept by the replay driver.
const zwerk::recording::RunFile& Kept() {
  static const zwerk::recording::RunFile run =
      zwerk::recording::ReadRunFile(fs::path(__FILE__).parent_path() / "board" / "level-1.zwrun");
  return run;
}

void BM_AttemptReplay(benchmark::State& state) {
  const zwerk::recording::RunFile& run = Kept();
  const fs::path data = DataDir();
  for (auto _ : state) {
    zwerk::AttemptReplay replay(run, data);
    const auto end = replay.Play();
    if (!end || end->score != run.score) state.SkipWithError("the kept run did not verify");
    benchmark::DoNotOptimize(end);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AttemptReplay)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

}  // namespace
