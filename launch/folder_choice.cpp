// Which folders the game uses, by the same rules on every system.
#include "launch/game_folders.h"

#include "device/utf8_path.h"

namespace zwerk::launch {

namespace fs = std::filesystem;

// Picks the art, save and screenshot folders in turn, each from the first source that serves, and
// creates none of them. The save folder is settled before the screenshots, which may fall back to
// a folder inside it.
GameFolders FindGameFolders(const GameOptions& options, const Surroundings& around) {
  fs::path art;
  if (options.dataDir) {
    if (!fs::is_directory(*options.dataDir))
      throw UsageError("--data " + options.dataDir->string() + ": no such folder");
    art = *options.dataDir;
  } else if (around.dataDirVariable && !around.dataDirVariable->empty()) {
    // Not checked for existence, unlike --data: a wrong value is returned as it stands.
    art = Utf8Path(*around.dataDirVariable);
  } else {
    const fs::path bin = around.executable.parent_path();
    const fs::path installed = (bin / ZWERK_SHARE_FROM_BIN).lexically_normal();
    art = fs::is_directory(installed) ? installed : bin / "data";
  }

  fs::path save;
  // The base directory rules ignore a relative XDG_DATA_HOME.
  if (options.saveDir) {
    save = *options.saveDir;
  } else if (around.xdgDataHome && Utf8Path(*around.xdgDataHome).is_absolute()) {
    save = Utf8Path(*around.xdgDataHome) / "zwerk-day";
  } else if (around.home && !around.home->empty()) {
    save = Utf8Path(*around.home) / ".local" / "share" / "zwerk-day";
  } else {
    throw UsageError("no folder for the saved files (HOME is not set): give one with --save-dir");
  }
  // Resolved against the current folder: --save-dir ../s given in /a/b becomes /a/s. The
  // screenshot fallback below builds on this absolute path.
  save = fs::absolute(save).lexically_normal();
  const fs::path screenshots =
      around.xdgPicturesDir && Utf8Path(*around.xdgPicturesDir).is_absolute()
          ? Utf8Path(*around.xdgPicturesDir) / "zwerk-day"
          : save / "screenshots";
  // The fourth member, artProblem, is not given and so stays empty.
  return {fs::absolute(art).lexically_normal(), save, screenshots.lexically_normal()};
}

}  // namespace zwerk::launch
