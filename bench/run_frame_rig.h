#pragma once
// The run frame benchmark's scenario, shared by the native benchmark
// (run_frame_bench.cpp) and its browser twin (web/run_frame_timing.cpp):
// level 1, screen 3 on the headless host, with data files about as large as
// the game's own written into a folder of its own.
#include <filesystem>
#include <memory>

#include "host/headless/headless_host.h"
#include "game/game.h"

namespace zwerk {

struct BenchRig {
  BenchRig();
  ~BenchRig();
  BenchRig(const BenchRig&) = delete;
  BenchRig& operator=(const BenchRig&) = delete;

  // One run frame's own work, then the skater moved on across the whole
  // screen as the run moves it.
  void RunFrame();

  std::filesystem::path dir;
  HeadlessHost host;
  std::unique_ptr<Device> device;
  std::unique_ptr<Game> game;
};

}  // namespace zwerk
