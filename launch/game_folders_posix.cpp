#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/device.h"
#include "launch/game_folders.h"
#include "launch/user_dirs.h"
#include "os/file_io.h"
#include "os/terminal_text.h"

namespace zwerk::launch {

namespace fs = std::filesystem;

namespace {

// A fresh saved file is one short line; anything much larger is not one.
constexpr std::size_t kMaxFreshCopy = 64 * 1024;

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> HomeOfUser() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || !*found->pw_dir)
    return std::nullopt;
  return std::string(found->pw_dir);
}

FolderProblem Problem(int err, const fs::path& place) {
  return {err == ENOENT ? "File not found" : std::strerror(err), place.string()};
}

// The fresh copy's bytes, read only from a regular file of a sane size.
std::optional<FolderProblem> ReadFreshCopy(const fs::path& file, std::string& bytes) {
  // Not blocking on a FIFO someone put in its place; the type is checked next.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Problem(errno, file);
  struct stat st {};
  std::optional<FolderProblem> problem;
  if (::fstat(fd, &st) != 0) {
    problem = Problem(errno, file);
  } else if (!S_ISREG(st.st_mode)) {
    problem = FolderProblem{"Not a regular file", file.string()};
  } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxFreshCopy) {
    problem = FolderProblem{"File too large", file.string()};
  } else {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (!problem && done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno != EINTR) problem = Problem(errno, file);
      if (n == 0) bytes.resize(done);  // it shrank while we read: take what is there
      if (n > 0) done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return problem;
}

// Moves `temp` to `target` unless something already has that name.
int MoveIntoPlaceUnlessTaken(const fs::path& temp, const fs::path& target) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // A file system without the no-replace rename: a hard link never replaces either.
    err = ::link(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
  }
  ::unlink(temp.c_str());
  return err == EEXIST ? 0 : err;  // made meanwhile by another start: that one stays
}

// Writes `bytes` to a new file beside `target`, flushes it and moves it into
// place, as the game writes its saves; returns 0 or the error.
int CreateSavedFile(const fs::path& target, const std::string& bytes) {
  fs::path temp;
  const int fd = file_io::CreateTemporary(target.parent_path(), target.filename(), 0600, temp);
  if (fd < 0) return errno;
  int err = 0;
  std::size_t done = 0;
  while (err == 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return err;
  }
  return MoveIntoPlaceUnlessTaken(temp, target);
}

// The base directory rules ignore a relative XDG_CONFIG_HOME, as XDG_DATA_HOME.
std::optional<fs::path> ConfigFolder(const Surroundings& around) {
  if (around.xdgConfigHome && fs::path(*around.xdgConfigHome).is_absolute())
    return fs::path(*around.xdgConfigHome);
  if (around.home && !around.home->empty()) return fs::path(*around.home) / ".config";
  return std::nullopt;
}

fs::path ScreenshotFolder(const Surroundings& around, const fs::path& save) {
  if (around.xdgPicturesDir && fs::path(*around.xdgPicturesDir).is_absolute())
    return fs::path(*around.xdgPicturesDir) / "zwerk-day";
  if (!around.home || around.home->empty()) return save / "screenshots";
  if (around.userDirs)
    if (const auto pictures = UserDir(*around.userDirs, "XDG_PICTURES_DIR", *around.home))
      return *pictures / "zwerk-day";
  return fs::path(*around.home) / "Pictures" / "zwerk-day";
}

// Why a path given from outside cannot be looked at, in a few words.
std::string Why(const std::error_code& ec) {
  if (ec.value() == ELOOP) return "a loop of symbolic links";
  if (ec.value() == ENAMETOOLONG) return "name too long";
  return std::strerror(ec.value());
}

// The art folder given by --data (`option`) or $ZWERK_DATA_DIR (`variable`).
fs::path GivenArtFolder(const fs::path& path, bool option) {
  const std::string what =
      (option ? "--data " : "ZWERK_DATA_DIR=") + ForTerminal(path.string()) + ": ";
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec && ec.value() != ENOENT && ec.value() != ENOTDIR) throw UsageError(what + Why(ec));
  // A variable naming a missing folder is left to the first file read, which
  // names it on the fatal-error screen.
  if (option && status.type() == fs::file_type::not_found)
    throw UsageError(what + "no such folder");
  if (option && status.type() != fs::file_type::directory) throw UsageError(what + "not a folder");
  return path;
}

fs::path Absolute(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec)
    throw UsageError("the current folder cannot be found for " + ForTerminal(path.string()) + ": " +
                     Why(ec));
  return absolute.lexically_normal();
}

}  // namespace

FolderNames PlatformFolderNames() {
  return {"$XDG_DATA_HOME/zwerk-day, else ~/.local/share/zwerk-day",
          "$XDG_CONFIG_HOME/zwerk-day/settings.ini (else\n  ~/.config/zwerk-day/settings.ini)",
          "in zwerk-day/ of the desktop's\n                     pictures folder (user-dirs.dirs; "
          "else ~/Pictures)"};
}

Surroundings Surroundings::OfThisProcess() {
  Surroundings around;
  around.dataDirVariable = Variable("ZWERK_DATA_DIR");
  around.xdgDataHome = Variable("XDG_DATA_HOME");
  around.xdgPicturesDir = Variable("XDG_PICTURES_DIR");
  around.xdgConfigHome = Variable("XDG_CONFIG_HOME");
  around.home = Variable("HOME");
  if (!around.home || around.home->empty()) around.home = HomeOfUser();
  if (const std::optional<fs::path> config = ConfigFolder(around)) {
    std::vector<std::uint8_t> text;
    if (file_io::ReadPlainFile(*config / "user-dirs.dirs", kMaxFreshCopy, text).empty())
      around.userDirs = std::string(text.begin(), text.end());
  }
  std::error_code ec;
  around.executable = fs::read_symlink("/proc/self/exe", ec);
  return around;
}

GameFolders FindGameFolders(const GameOptions& options, const Surroundings& around) {
  fs::path art;
  std::optional<FolderProblem> artProblem;
  if (options.dataDir) {
    art = GivenArtFolder(*options.dataDir, /*option=*/true);
  } else if (around.dataDirVariable && !around.dataDirVariable->empty()) {
    art = GivenArtFolder(*around.dataDirVariable, /*option=*/false);
  } else {
    const fs::path bin = around.executable.parent_path();
    const fs::path installed = (bin / ZWERK_SHARE_FROM_BIN).lexically_normal();
    std::error_code ec;
    const bool isFolder = fs::is_directory(installed, ec);
    if (ec && ec.value() != ENOENT && ec.value() != ENOTDIR) {
      // There, but not for this player: that is the install to name.
      art = installed;
      artProblem = Problem(ec.value(), installed);
    } else {
      art = isFolder ? installed : bin / "data";
    }
  }

  fs::path save;
  // The base directory rules ignore a relative XDG_DATA_HOME.
  if (options.saveDir) {
    save = *options.saveDir;
  } else if (around.xdgDataHome && fs::path(*around.xdgDataHome).is_absolute()) {
    save = fs::path(*around.xdgDataHome) / "zwerk-day";
  } else if (around.home && !around.home->empty()) {
    save = fs::path(*around.home) / ".local" / "share" / "zwerk-day";
  } else {
    throw UsageError("no folder for the saved files (HOME is not set): give one with --save-dir");
  }
  save = Absolute(save);
  return {Absolute(art), save, ScreenshotFolder(around, save).lexically_normal(), artProblem};
}

fs::path SettingsFile(const Surroundings& around) {
  const std::optional<fs::path> config = ConfigFolder(around);
  return config ? (*config / "zwerk-day" / "settings.ini").lexically_normal() : fs::path();
}

std::optional<FolderProblem> CheckSaveFolder(const fs::path& save) {
  if (::access(save.c_str(), W_OK | X_OK) != 0) return Problem(errno, save);
  for (const std::string_view name : Device::kSavedFiles) {
    // A saved file that is a link is replaced where it points.
    std::error_code ec;
    const fs::path target = fs::canonical(save / name, ec);
    if (ec) continue;  // missing: made at its first save
    const fs::path folder = target.parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return Problem(errno, folder);
    struct stat file {
    }, inFolder{};
    if (::stat(target.c_str(), &file) != 0 || ::stat(folder.c_str(), &inFolder) != 0) continue;
    const uid_t me = ::geteuid();
    if ((inFolder.st_mode & S_ISVTX) && me != 0 && file.st_uid != me && inFolder.st_uid != me)
      return FolderProblem{"Permission denied (another user's file in a shared folder)",
                           target.string()};
  }
  return std::nullopt;
}

std::optional<FolderProblem> PrepareSaveFolder(const GameFolders& folders) {
  std::error_code ec;
  fs::create_directories(folders.save, ec);
  if (ec) return Problem(ec.value(), folders.save);
  if (!fs::is_directory(folders.save)) return Problem(ENOTDIR, folders.save);
  if (::access(folders.save.c_str(), W_OK | X_OK) != 0) return Problem(errno, folders.save);
  for (const std::string_view name : Device::kSavedFiles) {
    const fs::path target = folders.save / name;
    // Whatever has the name already is the player's: it stays as it is.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) continue;
    if (errno != ENOENT) return Problem(errno, folders.save);
    std::string fresh;
    if (std::optional<FolderProblem> problem = ReadFreshCopy(folders.art / name, fresh))
      return problem;
    if (const int err = CreateSavedFile(target, fresh)) return Problem(err, folders.save);
  }
  // The new names survive a power cut too.
  if (const int fd = ::open(folders.save.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return CheckSaveFolder(folders.save);
}

}  // namespace zwerk::launch
