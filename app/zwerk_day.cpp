// The game in a window: its art from the art folder, each player's saved
// files in their own folder.
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "device/device.h"
#include "host/sdl/sdl_host.h"
#include "launch/game_folders.h"
#include "launch/game_options.h"
#include "shell/start_up.h"
#include "tools/trace/trace_writer.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kNoWindow = 1;
constexpr int kFatal = 255;

}  // namespace

int main(int argc, char** argv) {
  zwerk::launch::GameOptions options;
  zwerk::launch::GameFolders folders;
  std::ofstream traceFile;
  try {
    options = zwerk::launch::ParseGameOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << zwerk::launch::GameHelpText();
      return 0;
    }
    if (options.version) {
      std::cout << zwerk::launch::GameVersionText();
      return 0;
    }
    folders = zwerk::launch::FindGameFolders(options, zwerk::launch::Surroundings::OfThisProcess());
    if (options.traceFile) {
      traceFile.open(*options.traceFile, std::ios::binary | std::ios::trunc);
      if (!traceFile)
        throw zwerk::launch::UsageError("--trace: cannot write " + options.traceFile->string());
    }
  } catch (const zwerk::launch::UsageError& e) {
    std::cerr << "zwerk-day: " << e.what() << " (see zwerk-day --help)\n";
    return kBadArguments;
  }

  // The window host takes options.window once it offers those choices.
  std::unique_ptr<zwerk::SdlHost> host;
  try {
    host = std::make_unique<zwerk::SdlHost>();
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
    return kNoWindow;
  }
  std::unique_ptr<zwerk::trace::TraceWriter> trace;
  if (options.traceFile)
    trace = std::make_unique<zwerk::trace::TraceWriter>(traceFile, [&host] { return host->Now(); });
  try {
    zwerk::Device device(*host, folders.art, folders.save);
    if (const auto problem = zwerk::launch::PrepareSaveFolder(folders))
      device.Fatal(problem->cause, problem->place);
    return zwerk::RunGame(device, trace.get());
  } catch (const zwerk::host::ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
    return kFatal;
  }
}
