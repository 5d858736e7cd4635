// zwerk-replay: the whole game on the headless host, driven by a key script.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/device.h"
#include "host/frame_png.h"
#include "host/headless/headless_host.h"
#include "launch/end_signals.h"
#include "launch/game_folders.h"
#include "os/terminal_text.h"
#include "recording/key_script.h"
#include "recording/outputs.h"
#include "recording/run_file.h"
#include "recording/run_keeper.h"
#include "recording/standard_output.h"
#include "recording/trace_writer.h"
#include "screens/panel_texts.h"
#include "shell/start_up.h"
#include "tools/replay/attempt_replay.h"
#include "tools/replay/options.h"
#include "tools/replay/text_dump.h"

namespace {

using namespace zwerk;
using namespace zwerk::replay;

constexpr int kBadArguments = 2;
constexpr int kDriverFailed = 1;

constexpr host::Nanos Ms(std::int64_t ms) { return ms * 1'000'000; }

std::vector<HeadlessHost::ScriptedKey> ReadKeys(const Options& options) {
  if (!options.keysFile) return {};
  try {
    return recording::ReadKeyScriptFile(*options.keysFile);
  } catch (const recording::KeyScriptFileError& e) {
    throw UsageError(e.what());
  }
}

// The data folder, refused on one line when it names no folder or cannot be
// looked at (a loop of links, a name too long, a folder not to be entered).
void CheckDataFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  const bool folder = std::filesystem::is_directory(dir, ec);
  if (folder) return;
  throw UsageError("no data folder " + ForTerminal(dir.string()) +
                   (ec && ec != std::errc::no_such_file_or_directory ? ": " + ec.message() : ""));
}

void PrintText(const Frame& frame, const std::string& label) {
  std::cout << '@' << label << '\n' << TextDump(frame) << std::flush;
}

// The --shot and --text moments; those the play never reached stay in the
// set, so a short script is noticed.
void WatchMoments(HeadlessHost& host, const Options& options,
                  std::multiset<std::int64_t>& unreached) {
  for (const Shot& shot : options.shots) {
    unreached.insert(shot.atMs);
    host.At(Ms(shot.atMs), [&unreached, shot](const Frame& frame, host::Nanos) {
      unreached.erase(unreached.find(shot.atMs));
      WriteFramePng(shot.file, frame);
    });
  }
  for (std::int64_t atMs : options.textAtMs) {
    unreached.insert(atMs);
    host.At(Ms(atMs), [&unreached, atMs](const Frame& frame, host::Nanos) {
      unreached.erase(unreached.find(atMs));
      PrintText(frame, std::to_string(atMs));
    });
  }
}

void TellUnreached(const std::multiset<std::int64_t>& unreached, HeadlessHost& host) {
  for (std::int64_t atMs : unreached)
    std::cerr << "zwerk-replay: the game ended at " << host.Now() / 1'000'000
              << " ms, before the moment " << atMs << " ms\n";
}

std::unique_ptr<recording::TraceWriter> TraceOf(recording::Outputs& outputs, HeadlessHost& host) {
  if (std::ostream* traceOut = outputs.trace())
    return std::make_unique<recording::TraceWriter>(*traceOut, [&host] { return host.Now(); });
  return nullptr;
}

constexpr int kNotReached = 1;

int Verify(const Options& options) {
  recording::RunFile run;
  try {
    run = recording::ReadRunFile(*options.verifyFile);
  } catch (const recording::RunFileError& e) {
    std::cerr << "zwerk-replay: " << e.what() << '\n';
    return kBadArguments;
  }
  CheckDataFolder(options.dataDir);
  AttemptReplay replay(run, options.dataDir);
  HeadlessHost& host = replay.host();
  Device& device = replay.device();
  recording::Outputs outputs("zwerk-replay", {std::nullopt, options.traceFile});
  const std::unique_ptr<recording::TraceWriter> trace = TraceOf(outputs, host);
  std::multiset<std::int64_t> unreached;
  WatchMoments(host, options, unreached);
  device.SetProgramName("zwerk-replay");
  const std::optional<GameState> end = replay.Play(trace.get());
  TellUnreached(unreached, host);
  if (options.finalShot) WriteFramePng(*options.finalShot, device.frame());
  if (options.finalText) PrintText(device.frame(), "end");
  std::cout << "level " << run.state.level << ", " << SkaterName(run.state.character) << ", speed "
            << run.state.gameSpeed << ": ";
  if (end)
    std::cout << "score " << end->score;
  else
    std::cout << "no level end";  // left with Esc, given up, or a fatal error (told)
  if (!end || end->score != run.score) std::cout << " (claimed " << run.score << ")";
  std::cout << std::endl;
  if (!outputs.Close()) return kDriverFailed;
  return end && end->score == run.score ? 0 : kNotReached;
}

// Without --save-dir the game saves into a new folder that goes at the end,
// made from the data folder's saved files: those are the fresh ones of a
// build or a release, which seed every new player's saves, and a replay must
// leave them as they are.
class ScratchSaves {
 public:
  ScratchSaves() {
    std::random_device seed;
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int tries = 0; tries < 100 && folder_.empty(); ++tries) {
      const std::filesystem::path name = temp / ("zwerk-replay-" + std::to_string(seed()));
      if (std::filesystem::create_directory(name)) folder_ = name;
    }
    if (folder_.empty())
      throw std::runtime_error("no new folder for the saves in " + temp.string());
  }
  ~ScratchSaves() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ScratchSaves(const ScratchSaves&) = delete;
  ScratchSaves& operator=(const ScratchSaves&) = delete;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

int Run(const Options& options) {
  if (options.verifyFile) return Verify(options);
  CheckDataFolder(options.dataDir);
  std::optional<ScratchSaves> scratch;
  if (!options.saveDir) scratch.emplace();
  HeadlessHost host(ReadKeys(options));
  host.StopAt(Ms(options.untilMs));
  if (options.closeAtMs) host.CloseAt(Ms(*options.closeAtMs));

  recording::Outputs outputs("zwerk-replay", {std::nullopt, options.traceFile});
  const std::unique_ptr<recording::TraceWriter> trace = TraceOf(outputs, host);
  std::multiset<std::int64_t> unreached;
  WatchMoments(host, options, unreached);

  const launch::GameFolders folders{
      options.dataDir, scratch ? scratch->folder() : *options.saveDir, {}, {}};
  Device device(host, folders.art, folders.save);
  device.SetProgramName("zwerk-replay");
  // The driver runs the game, so a high score keeps its ride as in the window.
  recording::AttemptRecorder keeper(host, device);
  int status = 0;
  try {
    // As the game does: a folder no save could be made in is named at once.
    // A game run in one folder, art and saves together, has its saved files
    // there already: a missing one is the game's to meet, not the copy's.
    std::error_code ec;
    const bool oneFolder = std::filesystem::equivalent(folders.art, folders.save, ec);
    if (const auto problem =
            oneFolder ? launch::CheckSaveFolder(folders.save) : launch::PrepareSaveFolder(folders))
      device.Fatal(problem->cause, problem->place);
    status = RunGame(device, trace.get(), &keeper);
  } catch (const host::ProgramExit& exit) {
    status = exit.status;
  }
  TellUnreached(unreached, host);

  if (options.finalShot) WriteFramePng(*options.finalShot, device.frame());
  if (options.finalText) PrintText(device.frame(), "end");
  // A trace cut short is the driver's failure, whatever the game's end.
  return outputs.Close() ? status : kDriverFailed;
}

int Replay(int argc, char** argv) {
  try {
    const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << HelpText();
      return 0;
    }
    return Run(options);
  } catch (const UsageError& e) {
    std::cerr << "zwerk-replay: " << e.what() << '\n' << UsageText();
    return kBadArguments;
  } catch (const recording::OutputError& e) {
    std::cerr << e.what() << '\n';
    return kDriverFailed;
  } catch (const std::exception& e) {
    // Not the game's doing: an output that could not be written, say.
    std::cerr << "zwerk-replay: " << e.what() << '\n';
    return kDriverFailed;
  }
}

}  // namespace

int main(int argc, char** argv) {
  launch::IgnoreWriteSignals();
  recording::StandardOutput out("zwerk-replay");
  return out.StatusAtEnd(Replay(argc, argv), kDriverFailed);
}
