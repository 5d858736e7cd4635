// The game in a window: its art from the art folder, each player's saved
// files in their own folder.
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "device/device.h"
#include "host/sdl/kept_settings.h"
#include "host/sdl/sdl_host.h"
#include "host/window_icon.h"
#include "launch/game_folders.h"
#include "launch/game_options.h"
#include "shell/start_up.h"
#include "recording/key_script.h"
#include "recording/trace_writer.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kNoWindow = 1;
constexpr int kFatal = 255;

// A key script, played at its moments of the game's time.
std::vector<zwerk::host::TimedKey> ReadPlayedKeys(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in || std::filesystem::is_directory(file))
    throw zwerk::launch::UsageError("--play: cannot read the key script " + file.string());
  try {
    return zwerk::recording::ParseKeyScript(in);
  } catch (const zwerk::recording::KeyScriptError& e) {
    throw zwerk::launch::UsageError("--play: " + file.string() + ": " + e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  zwerk::launch::GameOptions options;
  zwerk::launch::GameFolders folders;
  std::vector<zwerk::host::TimedKey> played;
  std::ofstream traceFile, recordFile;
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
    if (options.playFile) played = ReadPlayedKeys(*options.playFile);
    if (options.recordFile) {
      recordFile.open(*options.recordFile, std::ios::binary | std::ios::trunc);
      if (!recordFile)
        throw zwerk::launch::UsageError("--record: cannot write " + options.recordFile->string());
      recordFile << "# Keys recorded by zwerk-day; play them with zwerk-replay --keys\n"
                 << std::flush;
    }
    if (options.traceFile) {
      traceFile.open(*options.traceFile, std::ios::binary | std::ios::trunc);
      if (!traceFile)
        throw zwerk::launch::UsageError("--trace: cannot write " + options.traceFile->string());
    }
  } catch (const zwerk::launch::UsageError& e) {
    std::cerr << "zwerk-day: " << e.what() << " (see zwerk-day --help)\n";
    return kBadArguments;
  }

  std::unique_ptr<zwerk::SdlHost> host;
  try {
    zwerk::WindowSettings settings = zwerk::sdl::KeptWindowSettings(
        options.window, zwerk::launch::SettingsFile(zwerk::launch::Surroundings::OfThisProcess()),
        std::cerr);
    settings.screenshots = folders.screenshots;
    settings.icon = folders.art / zwerk::host::kWindowIconFile;
    host = std::make_unique<zwerk::SdlHost>(settings);
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
    return kNoWindow;
  }
  host->PlayKeys(std::move(played));
  zwerk::host::Nanos lastRecorded = 0;
  if (recordFile.is_open())
    // Flushed key by key, so a crash or a closed window leaves a whole script.
    host->RecordKeys([&recordFile, &lastRecorded](const zwerk::host::TimedKey& key) {
      recordFile << zwerk::recording::KeyScriptLine(key.at - lastRecorded, key.event.keyString)
                 << std::flush;
      lastRecorded = key.at;
    });
  std::unique_ptr<zwerk::recording::TraceWriter> trace;
  if (options.traceFile) {
    // Beside the game's time, the wall clock (microseconds) and how many
    // frames have reached the window, to measure what the player saw.
    trace = std::make_unique<zwerk::recording::TraceWriter>(
        traceFile, [&host] { return host->Now(); },
        [&host](std::ostream& out) {
          out << ",\"wallUs\":" << host->WallNow() / 1000 << ",\"shown\":" << host->framesShown();
        });
    trace->FlushEachRecord();
  }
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
