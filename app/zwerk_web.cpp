// The game in a browser page (host/web): the page unpacked the data into the
// host's game folder and put the saved files it keeps beside it, each high
// score's run among them. The page passes a key script to play (--play
// FILE) and a moment of the game's time to stop at (--stop-at MS), as the
// window and the replay take them, or a run file to watch (--watch FILE).
#include <emscripten.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"
#include "host/web/kept_run_merge.h"
#include "host/web/save_mirror.h"
#include "host/web/saved_file_merge.h"
#include "host/web/web_host.h"
#include "recording/key_script.h"
#include "recording/run_file.h"
#include "recording/run_keeper.h"
#include "save/saved_files.h"
#include "screens/panel_texts.h"
#include "shell/play_attempt.h"
#include "shell/start_up.h"

// The page's side, in host/web/library_runs.js.
extern "C" {
// The run file handed to --watch is none this version plays: the reader's line.
void zwerk_watch_refused(const char* why);
// The watched run reached its level end (1) with `score`, against the score
// the file claims; or it did not (0).
void zwerk_watch_ended(int reached, int score, int claimed);
}

namespace {

constexpr int kBadArguments = 2;
constexpr int kNoLevelEnd = 1;  // or another score than the file claims
// Where the page puts a run file to watch (web/page_runs.js): named in a
// refusal as the player named it.
constexpr std::string_view kWatchDir = "/watch/";

// What the command line asks beside the keys to play.
struct PageOptions {
  std::optional<std::string> watch;  // a run file
  std::optional<zwerk::host::Nanos> stopAt;
};

// Sets up `host` from the command line; false, with a message, when it cannot.
bool Configure(zwerk::WebHost& host, const std::vector<std::string_view>& args,
               PageOptions& options) {
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string value(args[i + 1]);
    if (args[i] == "--watch") {
      options.watch = value;
    } else if (args[i] == "--play") {
      std::ifstream in(value);
      try {
        if (!in) throw std::runtime_error("cannot read it");
        host.PlayKeys(zwerk::recording::ParseKeyScript(in));
      } catch (const std::exception& e) {
        std::cerr << "zwerk-day: the key script " << value << ": " << e.what() << '\n';
        return false;
      }
    } else if (long long ms = 0;
               args[i] == "--stop-at" &&
               std::from_chars(value.data(), value.data() + value.size(), ms).ec == std::errc{}) {
      options.stopAt = ms * 1'000'000;
    } else {
      std::cerr << "zwerk-day: unknown option " << args[i] << '\n';
      return false;
    }
  }
  if (args.size() % 2 != 0) {
    std::cerr << "zwerk-day: " << args.back() << " needs a value\n";
    return false;
  }
  return true;
}

// Named from the root, where the page starts, but without it: a fatal
// message then reads "File not found: game/mm._dt", as a replay run beside a
// folder "game" says it.
std::string GameFolder() { return std::string(zwerk::WebHost::kGameDir).substr(1); }

int Play(zwerk::WebHost& host) {
  try {
    zwerk::Device device(host, GameFolder());
    // Each high score keeps its ride beside the saved files, which the page keeps.
    zwerk::recording::AttemptRecorder keeper(host, device);
    return zwerk::RunGame(device, nullptr, &keeper);
  } catch (const zwerk::host::ProgramExit& exit) {
    return exit.status;
  }
}

// Plays the run in `file` at its own pace to its level end and the level-end
// screen, writing nothing: the saved files are read, for the screen's high
// score, but never kept.
int Watch(zwerk::WebHost& host, zwerk::web::SaveMirror& saves, const std::string& file,
          std::optional<zwerk::host::Nanos> stopAt) {
  zwerk::recording::RunFile run;
  try {
    run = zwerk::recording::ReadRunFile(file);
  } catch (const zwerk::recording::RunFileError& e) {
    std::string why = e.what();
    if (why.starts_with(kWatchDir)) why.erase(0, kWatchDir.size());
    zwerk_watch_refused(why.c_str());
    return kBadArguments;
  }
  const zwerk::host::Nanos giveUp = zwerk::GiveUpMoment(run);
  host.StartAt(run.start);
  host.StopAt(std::min(giveUp, stopAt.value_or(giveUp)), zwerk::WebHost::kStoppedStatus);
  // Played back to the end, so that no key of the player's (the page's
  // pause when it is hidden among them) ever reaches the ride; the last
  // key, a modifier alone, does nothing.
  std::vector<zwerk::host::TimedKey> keys = run.keys;
  keys.push_back({giveUp, {""}});
  host.PlayKeys(std::move(keys));
  try {
    saves.Restore();
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: the saved files could not be read: " << e.what() << '\n';
  }
  try {
    zwerk::Device device(host, GameFolder());
    const std::optional<zwerk::GameState> end = zwerk::WatchAttempt(device, run);
    zwerk_watch_ended(end ? 1 : 0, end ? end->score : 0, run.score);
    // As zwerk-replay --verify: 0 only where the claimed score is reached.
    return end && end->score == run.score ? 0 : kNoLevelEnd;
  } catch (const zwerk::host::ProgramExit& exit) {
    return exit.status;
  }
}

std::optional<std::string_view> Side(const char* bytes, int size) {
  return size < 0 ? std::nullopt
                  : std::optional<std::string_view>(std::in_place, bytes, std::size_t(size));
}

}  // namespace

// The page's merge of a tab's saved file with the site's (host/web/saves.js):
// a size below 0 for a copy that is missing. Returns the size of the merged
// line written to `out`, or -1 when the kept copy stays as it is, -2 when the
// tab's does.
extern "C" EMSCRIPTEN_KEEPALIVE int zwerk_merge_saved(const char* name, int nameSize,
                                                      const char* kept, int keptSize,
                                                      const char* ours, int oursSize, char* out,
                                                      int outSize) {
  const zwerk::web::SavedFileMerge m =
      zwerk::web::MergeSavedFile(std::string_view(name, std::size_t(std::max(nameSize, 0))),
                                 Side(kept, keptSize), Side(ours, oursSize));
  using Keep = zwerk::web::SavedFileMerge::Keep;
  if (m.keep != Keep::kMerged) return m.keep == Keep::kKept ? -1 : -2;
  if (m.merged.size() > std::size_t(std::max(outSize, 0))) return -1;
  std::copy(m.merged.begin(), m.merged.end(), out);
  return static_cast<int>(m.merged.size());
}

// The page's merge of a tab's run of `level` with the site's (host/web/saves.js),
// by the game's rule against the kept high-score file (a size below 0 when
// there is none): 1 when the tab's run replaces the kept one, 0 when not.
extern "C" EMSCRIPTEN_KEEPALIVE int zwerk_merge_run(int level, const char* keptScores,
                                                    int keptScoresSize, const char* ours,
                                                    int oursSize) {
  return zwerk::web::OurRunStays(level, Side(keptScores, keptScoresSize),
                                 std::string_view(ours, std::size_t(std::max(oursSize, 0))))
             ? 1
             : 0;
}

// The page's look at a run file's bytes (web/page_runs.js), by the one
// reader: 1 with "LEVEL SCORE SPEED SKATER" written to `out`, or 0 with the
// reader's line saying why it is no run file this version plays. Either is
// cut to `outSize` bytes, its size in `written`.
extern "C" EMSCRIPTEN_KEEPALIVE int zwerk_read_run(const char* bytes, int size, char* out,
                                                   int outSize, int* written) {
  std::string text;
  int isRun = 0;
  try {
    const zwerk::recording::RunFile run =
        zwerk::recording::ParseRun(std::string_view(bytes, std::size_t(std::max(size, 0))));
    text = std::to_string(run.state.level) + ' ' + std::to_string(run.score) + ' ' +
           std::to_string(run.state.gameSpeed) + ' ' + zwerk::SkaterName(run.state.character);
    isRun = 1;
  } catch (const zwerk::recording::RunFileError& e) {
    text = e.what();
  }
  const std::size_t n = std::min(text.size(), std::size_t(std::max(outSize, 0)));
  std::copy_n(text.begin(), n, out);
  *written = static_cast<int>(n);
  return isRun;
}

int main(int argc, char** argv) {
  zwerk::WebHost host;
  std::vector<std::string> saved = {zwerk::kUnlockFileName, zwerk::kHighScoreFileName};
  for (int level = 1; level <= zwerk::kLevelCount; ++level)
    saved.push_back(std::string(zwerk::kRunFolderName) + '/' + zwerk::RunFileName(level));
  zwerk::web::SaveMirror saves(zwerk::WebHost::kGameDir, zwerk::WebHost::kKeptDir, saved);
  int status = kBadArguments;
  try {
    PageOptions options;
    if (Configure(host, std::vector<std::string_view>(argv + 1, argv + argc), options)) {
      if (options.watch) {
        status = Watch(host, saves, *options.watch, options.stopAt);
      } else {
        if (options.stopAt) host.StopAt(*options.stopAt, zwerk::WebHost::kStoppedStatus);
        host.KeepSaves(&saves);
        status = Play(host);
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
    status = 255;
  }
  host.End(status);
  return status;
}
