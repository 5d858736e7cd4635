// zwerk-replay: the whole game on the headless host, driven by a key script.
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device/device.h"
#include "host/frame_png.h"
#include "host/headless/headless_host.h"
#include "launch/game_folders.h"
#include "shell/start_up.h"
#include "recording/key_script.h"
#include "tools/replay/options.h"
#include "tools/replay/text_dump.h"
#include "recording/trace_writer.h"

namespace {

using namespace zwerk;
using namespace zwerk::replay;

constexpr int kBadArguments = 2;
constexpr int kDriverFailed = 1;

constexpr host::Nanos Ms(std::int64_t ms) { return ms * 1'000'000; }

std::vector<HeadlessHost::ScriptedKey> ReadKeys(const Options& options) {
  if (!options.keysFile) return {};
  // A folder opens as a stream that reads nothing: it would pass for an empty script.
  std::error_code ec;
  if (std::filesystem::is_directory(*options.keysFile, ec))
    throw UsageError("the key script " + options.keysFile->string() + " is a folder");
  std::ifstream in(*options.keysFile);
  if (!in) throw UsageError("cannot read the key script " + options.keysFile->string());
  try {
    return recording::ParseKeyScript(in);
  } catch (const recording::KeyScriptError& e) {
    throw UsageError(options.keysFile->string() + ": " + e.what());
  }
}

void PrintText(const Frame& frame, const std::string& label) {
  std::cout << '@' << label << '\n' << TextDump(frame) << std::flush;
}

int Run(const Options& options) {
  if (!std::filesystem::is_directory(options.dataDir))
    throw UsageError("no data folder " + options.dataDir.string());
  HeadlessHost host(ReadKeys(options));
  host.StopAt(Ms(options.untilMs));
  if (options.closeAtMs) host.CloseAt(Ms(*options.closeAtMs));

  std::ofstream traceFile;
  std::unique_ptr<recording::TraceWriter> trace;
  if (options.traceFile) {
    traceFile.open(*options.traceFile, std::ios::binary | std::ios::trunc);
    if (!traceFile)
      throw std::runtime_error("cannot write the trace " + options.traceFile->string());
    trace = std::make_unique<recording::TraceWriter>(traceFile, [&host] { return host.Now(); });
  }
  // Moments the play never reached are reported, so a short script is noticed.
  std::multiset<std::int64_t> unreached;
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

  const launch::GameFolders folders{options.dataDir, options.saveDir.value_or(options.dataDir), {}, {}};
  Device device(host, folders.art, folders.save);
  int status = 0;
  try {
    // As the game does: a folder no save could be made in is named at once.
    if (const auto problem = options.saveDir ? launch::PrepareSaveFolder(folders)
                                             : launch::CheckSaveFolder(folders.save))
      device.Fatal(problem->cause, problem->place);
    status = RunGame(device, trace.get());
  } catch (const host::ProgramExit& exit) {
    status = exit.status;
  }
  for (std::int64_t atMs : unreached)
    std::cerr << "zwerk-replay: the game ended at " << host.Now() / 1'000'000
              << " ms, before the moment " << atMs << " ms\n";

  if (options.finalShot) WriteFramePng(*options.finalShot, device.frame());
  if (options.finalText) PrintText(device.frame(), "end");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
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
  } catch (const std::exception& e) {
    // Not the game's doing: an output that could not be written, say.
    std::cerr << "zwerk-replay: " << e.what() << '\n';
    return kDriverFailed;
  }
}
