// The game in a window: its art from the art folder, each player's saved
// files in their own folder.
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/device.h"
#include "host/sdl/kept_settings.h"
#include "host/sdl/sdl_host.h"
#include "host/window_icon.h"
#include "launch/console.h"
#include "launch/end_signals.h"
#include "launch/game_folders.h"
#include "launch/game_options.h"
#include "recording/key_script.h"
#include "recording/outputs.h"
#include "recording/run_keeper.h"
#include "recording/standard_output.h"
#include "recording/trace_writer.h"
#include "shell/start_up.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kNoWindowOrOutput = 1;
constexpr int kFatal = 255;

int Play(int argc, char** argv) {
  zwerk::launch::GameOptions options;
  zwerk::launch::GameFolders folders;
  std::vector<zwerk::host::TimedKey> played;
  zwerk::recording::OutputPaths outputPaths;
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
    if (options.playFile) played = zwerk::recording::ReadKeyScriptFile(*options.playFile);
    // Checked now but emptied only once the window is open and the game starts.
    outputPaths = {options.recordFile, options.traceFile};
    zwerk::recording::Outputs::Check("zwerk-day", outputPaths);
  } catch (const zwerk::launch::UsageError& e) {
    std::cerr << "zwerk-day: " << e.what() << " (see zwerk-day --help)\n";
    return kBadArguments;
  } catch (const zwerk::recording::KeyScriptFileError& e) {
    std::cerr << "zwerk-day: --play: " << e.what() << " (see zwerk-day --help)\n";
    return kBadArguments;
  } catch (const zwerk::recording::OutputError& e) {
    std::cerr << e.what() << " (see zwerk-day --help)\n";
    return kBadArguments;
  }

  std::unique_ptr<zwerk::SdlHost> host;
  try {
    zwerk::WindowSettings settings = zwerk::sdl::KeptWindowSettings(
        options.window, zwerk::launch::SettingsFile(zwerk::launch::Surroundings::OfThisProcess()),
        std::cerr);
    settings.screenshots = folders.screenshots;
    settings.icon = folders.art / zwerk::host::kWindowIconFile;
    zwerk::launch::HoldEndSignals();
    host = std::make_unique<zwerk::SdlHost>(settings);
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
    return kNoWindowOrOutput;
  }
  zwerk::launch::EndOnSignalsAsOnClose();
  std::optional<zwerk::recording::Outputs> outputs;
  try {
    outputs.emplace("zwerk-day", outputPaths);
  } catch (const zwerk::recording::OutputError& e) {
    std::cerr << e.what() << '\n';
    return kBadArguments;
  }
  host->PlayKeys(std::move(played));
  zwerk::host::Nanos lastRecorded = 0;
  if (std::ostream* record = outputs->record()) {
    *record << "# Keys recorded by zwerk-day; play them with zwerk-replay --keys\n" << std::flush;
    // Flushed key by key, so a crash or a closed window leaves a whole script.
    host->RecordKeys([record, &lastRecorded](const zwerk::host::TimedKey& key) {
      *record << zwerk::recording::KeyScriptLine(key.at - lastRecorded, key.event.keyString)
              << std::flush;
      lastRecorded = key.at;
    });
  }
  std::unique_ptr<zwerk::recording::TraceWriter> trace;
  if (std::ostream* traceOut = outputs->trace()) {
    // Beside the game's time, the wall clock (microseconds) and how many
    // frames have reached the window, to measure what the player saw.
    trace = std::make_unique<zwerk::recording::TraceWriter>(
        *traceOut, [&host] { return host->Now(); },
        [&host](std::ostream& out) {
          out << ",\"wallUs\":" << host->WallNow() / 1000 << ",\"shown\":" << host->framesShown();
        });
    trace->FlushEachRecord();
  }
  int status = kFatal;
  try {
    zwerk::Device device(*host, folders.art, folders.save);
    if (folders.artProblem) device.Fatal(folders.artProblem->cause, folders.artProblem->place);
    if (const auto problem = zwerk::launch::PrepareSaveFolder(folders))
      device.Fatal(problem->cause, problem->place);
    // Each high score keeps its run in the save folder's runs/.
    zwerk::recording::AttemptRecorder keeper(*host, device);
    status = zwerk::RunGame(device, trace.get(), &keeper);
  } catch (const zwerk::host::ProgramExit& exit) {
    status = exit.status;
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
  }
  status = zwerk::launch::StatusAfterSignals(status);
  // A trace or recording cut short makes a normal end a failed one.
  return !outputs->Close() && status == 0 ? kNoWindowOrOutput : status;
}

}  // namespace

int main(int argc, char** argv) {
  zwerk::launch::UseTheStartingConsole();
  zwerk::launch::IgnoreWriteSignals();
  zwerk::recording::StandardOutput out("zwerk-day");
  return out.StatusAtEnd(Play(argc, argv), kNoWindowOrOutput);
}
