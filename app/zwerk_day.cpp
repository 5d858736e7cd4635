// The game in a window, reading its data from the folder it is started in.
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/device.h"
#include "host/sdl/sdl_host.h"
#include "shell/start_up.h"
#include "tools/replay/key_script.h"
#include "tools/trace/trace_writer.h"

namespace {

constexpr int kBadArguments = 2;

struct Options {
  std::optional<std::string> traceFile;
  std::optional<std::string> playFile;
};

std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--trace" && i + 1 < argc) {
      options.traceFile = argv[++i];
    } else if (arg == "--play" && i + 1 < argc) {
      options.playFile = argv[++i];
    } else {
      std::cerr << "zwerk-day: unknown option " << arg << '\n';
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseArguments(argc, argv);
  if (!options) return kBadArguments;

  // A key script, played at its moments of the game's time.
  std::vector<zwerk::host::TimedKey> played;
  if (options->playFile) {
    std::ifstream in(*options->playFile);
    if (!in) {
      std::cerr << "zwerk-day: cannot read the key script " << *options->playFile << '\n';
      return kBadArguments;
    }
    try {
      played = zwerk::replay::ParseKeyScript(in);
    } catch (const zwerk::replay::KeyScriptError& e) {
      std::cerr << "zwerk-day: " << *options->playFile << ": " << e.what() << '\n';
      return kBadArguments;
    }
  }

  std::ofstream traceFile;
  if (options->traceFile) {
    traceFile.open(*options->traceFile, std::ios::binary | std::ios::trunc);
    if (!traceFile) {
      std::cerr << "zwerk-day: cannot write the trace " << *options->traceFile << '\n';
      return kBadArguments;
    }
  }
  std::unique_ptr<zwerk::SdlHost> host;
  try {
    host = std::make_unique<zwerk::SdlHost>();
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
    return 1;
  }
  host->PlayKeys(std::move(played));
  std::unique_ptr<zwerk::trace::TraceWriter> trace;
  if (options->traceFile)
    // Beside the game's time, the wall clock (microseconds) and how many
    // frames have reached the window, to measure what the player saw.
    trace = std::make_unique<zwerk::trace::TraceWriter>(
        traceFile, [&host] { return host->Now(); },
        [&host](std::ostream& out) {
          out << ",\"wallUs\":" << host->WallNow() / 1000 << ",\"shown\":" << host->framesShown();
        });
  if (trace) trace->FlushEachRecord();
  try {
    zwerk::Device device(*host, ".");
    return zwerk::RunGame(device, trace.get());
  } catch (const zwerk::host::ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
    return 255;
  }
}
