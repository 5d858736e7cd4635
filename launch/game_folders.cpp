// The folder rules every system shares: what is looked for, in what order,
// and what is said when it cannot serve. Each system's file gives only its
// surroundings and how it checks a folder.
#include "launch/game_folders.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "device/device.h"
#include "launch/game_folders_system.h"
#include "launch/user_dirs.h"
#include "os/file_io.h"
#include "os/terminal_text.h"
#include "os/utf8_path.h"

namespace zwerk::launch {

namespace fs = std::filesystem;

namespace {

// A fresh saved file is one short line; anything much larger is not one.
constexpr std::size_t kMaxFreshCopy = 64 * 1024;

// The library's error in the errno words the file causes speak (os/file_io.h).
int ErrnoOfCode(const std::error_code& ec) {
  const std::error_condition condition = ec.default_error_condition();
  return condition.category() == std::generic_category() ? condition.value() : EIO;
}

// A name that names nothing: missing, or below a file.
bool NamesNothing(int err) { return err == ENOENT || err == ENOTDIR; }

// One of the user's base folders; a relative one is ignored, as the base
// directory rules ignore a relative XDG_DATA_HOME.
std::optional<fs::path> BaseFolder(const std::optional<std::string>& folder) {
  if (!folder) return std::nullopt;
  fs::path path = Utf8Path(*folder);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<fs::path> Home(const Surroundings& around) {
  if (!around.home || around.home->empty()) return std::nullopt;
  return Utf8Path(*around.home);
}

// The program's own folder when the portable marker lies beside it.
std::optional<fs::path> PortableFolder(const Surroundings& around) {
  if (!around.executable.is_absolute()) return std::nullopt;
  const fs::path folder = around.executable.parent_path();
  std::error_code ec;
  if (!fs::is_regular_file(folder / kPortableMarker, ec)) return std::nullopt;
  return folder;
}

fs::path ScreenshotFolder(const Surroundings& around, const fs::path& save) {
  if (const auto portable = PortableFolder(around)) return *portable / "screenshots";
  if (const auto pictures = BaseFolder(around.userPicturesFolder)) return *pictures / "zwerk-day";
  const auto home = Home(around);
  if (!home) return save / "screenshots";
  if (around.userDirs)
    if (const auto pictures = UserDir(*around.userDirs, "XDG_PICTURES_DIR", *home))
      return *pictures / "zwerk-day";
  return *home / "Pictures" / "zwerk-day";
}

// Why a path given from outside cannot be looked at, in a few words.
std::string Why(int err) {
  if (err == ELOOP) return "a loop of symbolic links";
  if (err == ENAMETOOLONG) return "name too long";
  if (err == EACCES || err == EPERM) return "Permission denied";
  return std::strerror(err);
}

// The art folder given by --data (`option`) or $ZWERK_DATA_DIR (`variable`).
fs::path GivenArtFolder(const fs::path& path, bool option) {
  const std::string what =
      (option ? "--data " : "ZWERK_DATA_DIR=") + ForTerminal(Utf8Text(path)) + ": ";
  fs::file_type type = fs::file_type::none;
  const int err = file_io::TypeOf(path, type);
  if (err != 0 && !NamesNothing(err)) throw UsageError(what + Why(err));
  // A variable naming a missing folder is left to the first file read, which
  // names it on the fatal-error screen.
  if (option && err != 0) throw UsageError(what + "no such folder");
  if (option && type != fs::file_type::directory) throw UsageError(what + "not a folder");
  return path;
}

fs::path Absolute(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec)
    throw UsageError("the current folder cannot be found for " + ForTerminal(Utf8Text(path)) +
                     ": " + Why(ErrnoOfCode(ec)));
  return absolute.lexically_normal();
}

fs::path ArtFolder(const GameOptions& options, const Surroundings& around,
                   std::optional<FolderProblem>& problem) {
  if (options.dataDir) return GivenArtFolder(*options.dataDir, /*option=*/true);
  if (around.dataDirVariable && !around.dataDirVariable->empty())
    return GivenArtFolder(Utf8Path(*around.dataDirVariable), /*option=*/false);
  const fs::path bin = around.executable.parent_path();
  if (!system::ShareFromBin().empty()) {
    const fs::path installed = (bin / system::ShareFromBin()).lexically_normal();
    std::error_code ec;
    if (fs::is_directory(installed, ec)) return installed;
    if (ec && !NamesNothing(ErrnoOfCode(ec))) {
      // There, but not for this player: that is the install to name.
      problem = ProblemOf(ErrnoOfCode(ec), installed);
      return installed;
    }
  }
  return bin / "data";
}

fs::path SaveFolder(const GameOptions& options, const Surroundings& around) {
  if (options.saveDir) return *options.saveDir;
  if (const auto portable = PortableFolder(around)) return *portable / "saves";
  if (const auto data = BaseFolder(around.userDataFolder)) return *data / "zwerk-day";
  if (const auto home = Home(around)) return *home / ".local" / "share" / "zwerk-day";
  throw UsageError("no folder for the saved files (" + std::string(system::WithoutSaveFolder()) +
                   "): give one with --save-dir");
}

// The fresh copy's bytes, read only from a regular file of a sane size.
std::optional<FolderProblem> ReadFreshCopy(const fs::path& file, std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status))
    return FolderProblem{"Not a regular file", Utf8Text(file)};
  // Read as every file is (never waiting on a pipe put there meanwhile).
  if (file_io::Cause cause = file_io::ReadPlainFile(file, kMaxFreshCopy + 1, bytes); !cause.empty())
    return FolderProblem{cause, Utf8Text(file)};
  if (bytes.size() > kMaxFreshCopy) return FolderProblem{"File too large", Utf8Text(file)};
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> ConfigFolder(const Surroundings& around) {
  if (const auto config = BaseFolder(around.userConfigFolder)) return config;
  if (const auto home = Home(around)) return *home / ".config";
  return std::nullopt;
}

FolderProblem ProblemOf(int err, const fs::path& place) {
  return {err == ENOENT ? "File not found" : std::strerror(err), Utf8Text(place)};
}

GameFolders FindGameFolders(const GameOptions& options, const Surroundings& around) {
  std::optional<FolderProblem> artProblem;
  const fs::path art = ArtFolder(options, around, artProblem);
  const fs::path save = Absolute(SaveFolder(options, around));
  return {Absolute(art), save, ScreenshotFolder(around, save).lexically_normal(), artProblem};
}

fs::path SettingsFile(const Surroundings& around) {
  if (const auto portable = PortableFolder(around)) return *portable / "settings.ini";
  const std::optional<fs::path> config = ConfigFolder(around);
  return config ? (*config / "zwerk-day" / "settings.ini").lexically_normal() : fs::path();
}

std::optional<FolderProblem> PrepareSaveFolder(const GameFolders& folders) {
  std::error_code ec;
  fs::create_directories(folders.save, ec);
  if (ec) return ProblemOf(ErrnoOfCode(ec), folders.save);
  if (!fs::is_directory(folders.save, ec)) return ProblemOf(ENOTDIR, folders.save);
  // Checked first, so that a folder no save could be made in is what is named.
  if (std::optional<FolderProblem> problem = CheckSaveFolder(folders.save)) return problem;
  for (const std::string_view name : Device::kSavedFiles) {
    const fs::path target = folders.save / name;
    // What saves killed mid-write left goes at the start, not only at the
    // next save of that file, which may be many games away.
    file_io::RemoveStaleTemporaries(folders.save, fs::path(name));
    // Whatever has the name already is the player's: it stays as it is.
    const fs::file_status status = fs::symlink_status(target, ec);
    if (fs::exists(status)) continue;
    if (ec && !NamesNothing(ErrnoOfCode(ec))) return ProblemOf(ErrnoOfCode(ec), folders.save);
    std::vector<std::uint8_t> fresh;
    if (std::optional<FolderProblem> problem = ReadFreshCopy(folders.art / name, fresh))
      return problem;
    const std::string_view bytes(reinterpret_cast<const char*>(fresh.data()), fresh.size());
    if (const int err = file_io::CreateFileUnlessTaken(target, bytes))
      return ProblemOf(err, folders.save);
  }
  return std::nullopt;
}

}  // namespace zwerk::launch
