// The game in a window: its art from the art folder, each player's saved
// files in their own folder.
#include <exception>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"
#include "host/sdl/kept_settings.h"
#include "host/sdl/message_box.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/watch_control.h"
#include "host/window_icon.h"
#include "launch/console.h"
#include "launch/end_signals.h"
#include "launch/game_folders.h"
#include "launch/game_options.h"
#include "launch/player_notes.h"
#include "recording/key_script.h"
#include "recording/outputs.h"
#include "recording/run_file.h"
#include "recording/run_keeper.h"
#include "recording/standard_output.h"
#include "recording/trace_writer.h"
#include "shell/play_attempt.h"
#include "shell/start_up.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kNoWindowOrOutput = 1;
constexpr int kFatal = 255;
// The lines of a game that ended well which its window's title showed too.
constexpr std::string_view kToldInTheTitle[] = {
    "zwerk-day: screenshot ", "zwerk-day: no screenshot", "zwerk-day: waiting for another",
    "zwerk-day: saving, the other game's save ended"};

constexpr int kNotTheClaimedEnd = 1;  // a watched run's, as zwerk-replay --verify says

// Plays the kept run to its level end and shows the level-end screen until a
// key: 0 when the ride reached the score its file claims, 1 when it did not
// or never came to its level end (said on stderr and in the title). Nothing
// is saved.
int Watch(zwerk::Device& device, zwerk::SdlHost& host, const zwerk::recording::RunFile& run,
          zwerk::RunObserver* trace, zwerk::sdl::WatchControl& watch) {
  // As the page and zwerk-replay --verify give up a ride paused for good.
  host.StopAt(zwerk::GiveUpMoment(run), kNotTheClaimedEnd);
  std::optional<zwerk::GameState> end;
  try {
    end = zwerk::WatchAttempt(device, run, trace);
  } catch (const zwerk::host::ProgramExit& exit) {
    if (exit.status == kNotTheClaimedEnd)
      std::cerr << "zwerk-day: the run came to no level end; given up ten minutes of the game's "
                   "time after its last key\n";
    throw;
  }
  if (!end) {
    std::cerr << "zwerk-day: the run left its ride before the level end\n";
    return kNotTheClaimedEnd;
  }
  host.StopAt(std::numeric_limits<zwerk::host::Nanos>::max(), 0);
  std::string line;
  if (end->score != run.score) {
    line = "the run reached a score of " + std::to_string(end->score) + ", not the " +
           std::to_string(run.score) + " its file claims";
    std::cerr << "zwerk-day: " << line << '\n';
  }
  watch.RideOver(line);
  device.WaitForKey();
  return line.empty() ? 0 : kNotTheClaimedEnd;
}

// `console`: the player reads stderr; otherwise a run file that cannot be
// watched is told in the window too.
int Play(int argc, char** argv, bool console, zwerk::launch::PlayerNotes& notes) {
  using Kind = zwerk::launch::PlayerNotes::Kind;
  zwerk::launch::GameOptions options;
  zwerk::launch::GameFolders folders;
  std::vector<zwerk::host::TimedKey> played;
  zwerk::recording::OutputPaths outputPaths;
  std::optional<zwerk::recording::RunFile> watched;
  std::optional<std::string> badRun;  // why the run file cannot be watched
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
    if (options.watchFile) try {
        watched = zwerk::recording::ReadRunFile(*options.watchFile);
      } catch (const zwerk::recording::RunFileError& e) {
        badRun = e.what();
      }
    // Checked now but emptied only once the window is open and the game starts.
    outputPaths = {options.recordFile, options.traceFile};
    zwerk::recording::Outputs::Check("zwerk-day", outputPaths);
  } catch (const zwerk::launch::UsageError& e) {
    std::cerr << "zwerk-day: " << e.what() << " (see zwerk-day --help)\n";
    notes.ShowGathered(Kind::kError);
    return kBadArguments;
  } catch (const zwerk::recording::KeyScriptFileError& e) {
    std::cerr << "zwerk-day: --play: " << e.what() << " (see zwerk-day --help)\n";
    notes.ShowGathered(Kind::kError);
    return kBadArguments;
  } catch (const zwerk::recording::OutputError& e) {
    std::cerr << e.what() << " (see zwerk-day --help)\n";
    notes.ShowGathered(Kind::kError);
    return kBadArguments;
  }
  if (badRun && console) {
    std::cerr << "zwerk-day: " << *badRun << '\n';
    return kBadArguments;
  }

  std::unique_ptr<zwerk::SdlHost> host;
  std::unique_ptr<zwerk::sdl::WatchControl> watch;
  try {
    zwerk::WindowSettings settings = zwerk::sdl::KeptWindowSettings(
        options.window, zwerk::launch::SettingsFile(zwerk::launch::Surroundings::OfThisProcess()),
        std::cerr);
    settings.screenshots = folders.screenshots;
    settings.icon = folders.art / zwerk::host::kWindowIconFile;
    // The settings' warnings in one box before the window, which would hide it.
    settings.warningsTold = [&notes] { notes.ShowGathered(Kind::kWarning); };
    // A watch keeps nothing, not even the window's place.
    if (options.watchFile) settings.keepPlace = nullptr;
    if (watched) {
      // The game never sees the viewer's keys, nor a pause for looking away.
      watch = std::make_unique<zwerk::sdl::WatchControl>(settings.pauseWhenAway);
      settings.pauseWhenAway = false;
      settings.watch = watch.get();
    }
    zwerk::launch::HoldEndSignals();
    host = std::make_unique<zwerk::SdlHost>(settings);
  } catch (const std::exception& e) {
    // Without a window the run file's fault is still the one to tell.
    std::cerr << "zwerk-day: " << (badRun ? *badRun : std::string(e.what())) << '\n';
    notes.ShowGathered(Kind::kError);
    return badRun ? kBadArguments : kNoWindowOrOutput;
  }
  zwerk::launch::EndOnSignalsAsOnClose();
  if (badRun) {
    // Started from the desktop: the line stays in the window until a key.
    zwerk::Device device(*host, folders.art, folders.save);
    try {
      device.Refuse(*badRun, kBadArguments);
    } catch (const zwerk::host::ProgramExit& exit) {
      return zwerk::launch::StatusAfterSignals(exit.status);
    }
  }
  if (watched) {
    host->StartAt(watched->start);
    played = watched->keys;
  }
  std::optional<zwerk::recording::Outputs> outputs;
  try {
    outputs.emplace("zwerk-day", outputPaths);
  } catch (const zwerk::recording::OutputError& e) {
    std::cerr << e.what() << '\n';
    host.reset();
    notes.ShowGathered(Kind::kError);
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
        [&host, &watch](std::ostream& out) {
          const zwerk::host::Nanos wall = host->WallNow();
          // A watch's own clock stands and races; the machine's tells what was seen.
          out << ",\"wallUs\":" << (watch ? watch->RealSinceStart() : wall) / 1000
              << ",\"shown\":" << host->framesShown();
        });
    trace->FlushEachRecord();
  }
  int status = kFatal;
  try {
    // A watch only reads the saves, for the player's own high score; with
    // none yet the installed ones stand in.
    zwerk::Device device(*host, folders.art,
                         watched ? zwerk::launch::SavesToRead(folders) : folders.save);
    if (folders.artProblem) device.Fatal(folders.artProblem->cause, folders.artProblem->place);
    if (watched) {
      status = Watch(device, *host, *watched, trace.get(), *watch);
    } else {
      if (const auto problem = zwerk::launch::PrepareSaveFolder(folders))
        device.Fatal(problem->cause, problem->place);
      // Each high score keeps its run in the save folder's runs/.
      zwerk::recording::AttemptRecorder keeper(*host, device);
      status = zwerk::RunGame(device, trace.get(), &keeper);
    }
  } catch (const zwerk::host::ProgramExit& exit) {
    status = exit.status;
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
  }
  status = zwerk::launch::StatusAfterSignals(status);
  // A trace or recording cut short makes a normal end a failed one.
  if (!outputs->Close() && status == 0) status = kNoWindowOrOutput;
  // What went wrong, once the window has gone. After a good end only what
  // the window's title did not say (settings that could not be written).
  host.reset();
  if (status == 0)
    notes.ShowGathered(Kind::kWarning, kToldInTheTitle);
  else
    notes.ShowGathered(Kind::kError);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const zwerk::launch::StartingConsole console;
  zwerk::launch::PlayerNotes notes(console.read(), zwerk::sdl::ShowMessageBox);
  zwerk::launch::IgnoreWriteSignals();
  zwerk::recording::StandardOutput out("zwerk-day");
  return out.StatusAtEnd(Play(argc, argv, console.terminal(), notes), kNoWindowOrOutput);
}
