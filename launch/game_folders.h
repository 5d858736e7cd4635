#pragma once
// Where the game finds its art and keeps each player's saved files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "launch/game_options.h"

namespace zwerk::launch {

// What the folders are chosen from besides the command line: each system's
// own names for the same few places (POSIX's variables, Windows' known folders).
struct Surroundings {
  std::optional<std::string> dataDirVariable;  // $ZWERK_DATA_DIR
  // The base of each user's program data: $XDG_DATA_HOME; %APPDATA%.
  std::optional<std::string> userDataFolder;
  // The base of each user's settings: $XDG_CONFIG_HOME; %APPDATA%.
  std::optional<std::string> userConfigFolder;
  // The user's pictures: $XDG_PICTURES_DIR; the Pictures known folder.
  std::optional<std::string> userPicturesFolder;
  std::optional<std::string> userDirs;  // the config folder's user-dirs.dirs, if there is one
  // $HOME, else the user's entry, which the folders above fall back on; none on
  // Windows, whose known folders need none.
  std::optional<std::string> home;
  std::filesystem::path executable;  // this program, links resolved

  static Surroundings OfThisProcess();
};

// An empty file of this name beside the program keeps the saves, the settings
// and the screenshots beside it too: a game carried on a stick.
inline constexpr std::string_view kPortableMarker = "portable.txt";

// Why a folder cannot serve, for the fatal-error procedure.
struct FolderProblem {
  std::string cause;  // "Permission denied", "File not found", ...
  std::string place;  // the folder, or the missing fresh copy
};

struct GameFolders {
  std::filesystem::path art, save;  // absolute
  // Screenshots: screenshots/ beside a portable program, zwerk-day/ in the
  // user's pictures folder, else in the desktop's pictures folder
  // (user-dirs.dirs), else in ~/Pictures; without a home, screenshots/ in the
  // save folder.
  std::filesystem::path screenshots;
  // An installed art folder the player may not look into: the game shows it
  // on the fatal-error screen.
  std::optional<FolderProblem> artProblem;
};

// How this system's save and screenshot folders are named, for the help text.
struct FolderNames {
  std::string_view saves, settings, screenshots;
};
FolderNames PlatformFolderNames();

// The art folder: --data, $ZWERK_DATA_DIR, the install's share folder beside
// the executable's bin folder (POSIX), else data/ beside the executable. The
// save folder: --save-dir, saves/ beside a portable program, the user's data
// folder's zwerk-day, ~/.local/share/zwerk-day.
// Throws UsageError when --data names no folder, --data or $ZWERK_DATA_DIR
// cannot be looked at, or no save folder can be named.
GameFolders FindGameFolders(const GameOptions& options, const Surroundings& around);

// The settings file: settings.ini beside a portable program, else
// zwerk-day/settings.ini in the user's config folder, else in ~/.config;
// empty when there is no home to keep it in.
std::filesystem::path SettingsFile(const Surroundings& around);

// Why saves could not be made in `save`: a folder the player may not write
// (saves are always written beside the file and moved over it, never in
// place), or a saved file of another user in a shared sticky folder, which no
// move may replace. Checked at the start, so no ride is lost to it.
std::optional<FolderProblem> CheckSaveFolder(const std::filesystem::path& save);

// Creates the save folder if needed, checks it (CheckSaveFolder), removes the
// temporary files of killed saves and gives it every saved file it lacks,
// copied from the fresh one in the art folder (written beside it and moved
// into place, never over an existing file).
std::optional<FolderProblem> PrepareSaveFolder(const GameFolders& folders);

// Where a look at the saved files (a watched run's level end) reads them
// without making anything: the save folder when it holds every saved file,
// else the art folder's fresh ones, as a first start would copy them.
std::filesystem::path SavesToRead(const GameFolders& folders);

}  // namespace zwerk::launch
