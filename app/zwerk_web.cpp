// The game in a browser page (host/web): the page unpacked the data into the
// host's game folder and put the saved files it keeps beside it. The
// page passes a key script to play (--play FILE) and a moment of the game's
// time to stop at (--stop-at MS), as the window and the replay take them.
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
#include "host/web/save_mirror.h"
#include "host/web/saved_file_merge.h"
#include "host/web/web_host.h"
#include "recording/key_script.h"
#include "save/saved_files.h"
#include "shell/start_up.h"

namespace {

constexpr int kBadArguments = 2;

// Sets up `host` from the command line; false, with a message, when it cannot.
bool Configure(zwerk::WebHost& host, const std::vector<std::string_view>& args) {
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string value(args[i + 1]);
    if (args[i] == "--play") {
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
      host.StopAt(ms * 1'000'000);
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

int Play(zwerk::WebHost& host) {
  try {
    // Named from the root, where the page starts, but without it: a fatal
    // message then reads "File not found: game/mm._dt", as a replay run
    // beside a folder "game" says it.
    zwerk::Device device(host, std::string(zwerk::WebHost::kGameDir).substr(1));
    return zwerk::RunGame(device);
  } catch (const zwerk::host::ProgramExit& exit) {
    return exit.status;
  }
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
  const auto side = [](const char* bytes, int size) {
    return size < 0 ? std::nullopt
                    : std::optional<std::string_view>(std::in_place, bytes, std::size_t(size));
  };
  const zwerk::web::SavedFileMerge m =
      zwerk::web::MergeSavedFile(std::string_view(name, std::size_t(std::max(nameSize, 0))),
                                 side(kept, keptSize), side(ours, oursSize));
  using Keep = zwerk::web::SavedFileMerge::Keep;
  if (m.keep != Keep::kMerged) return m.keep == Keep::kKept ? -1 : -2;
  if (m.merged.size() > std::size_t(std::max(outSize, 0))) return -1;
  std::copy(m.merged.begin(), m.merged.end(), out);
  return static_cast<int>(m.merged.size());
}

int main(int argc, char** argv) {
  zwerk::WebHost host;
  zwerk::web::SaveMirror saves(zwerk::WebHost::kGameDir, zwerk::WebHost::kKeptDir,
                               {zwerk::kUnlockFileName, zwerk::kHighScoreFileName});
  host.KeepSaves(&saves);
  int status = kBadArguments;
  try {
    if (Configure(host, std::vector<std::string_view>(argv + 1, argv + argc))) status = Play(host);
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
    status = 255;
  }
  host.End(status);
  return status;
}
