// The folders as POSIX names them: the XDG base directory variables, the
// home, the install's share folder beside its bin.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "device/device.h"
#include "launch/game_folders.h"
#include "launch/game_folders_system.h"
#include "os/file_io.h"

namespace zwerk::launch {

namespace fs = std::filesystem;

namespace {

// user-dirs.dirs is a few short lines.
constexpr std::size_t kMaxUserDirs = 64 * 1024;

// An unset variable gives nothing, a set but empty one an empty string. The text is copied, as a
// later change to the environment may overwrite what getenv points at.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> HomeOfUser() {
  // The entry's strings lie in this buffer, so the folder is copied out before it goes; an entry
  // too large for it counts as no home.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is no error to getpwuid_r: it returns 0 and leaves `found` null.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || !*found->pw_dir)
    return std::nullopt;
  return std::string(found->pw_dir);
}

}  // namespace

namespace system {

std::string_view ShareFromBin() { return ZWERK_SHARE_FROM_BIN; }

std::string_view WithoutSaveFolder() { return "HOME is not set"; }

}  // namespace system

FolderNames PlatformFolderNames() {
  // GameHelpText sets these into running text, so their line breaks and indents must match its
  // columns.
  return {"$XDG_DATA_HOME/zwerk-day, else ~/.local/share/zwerk-day",
          "$XDG_CONFIG_HOME/zwerk-day/settings.ini (else\n  ~/.config/zwerk-day/settings.ini)",
          "in zwerk-day/ of the desktop's\n                     pictures folder (user-dirs.dirs; "
          "else ~/Pictures)"};
}

Surroundings Surroundings::OfThisProcess() {
  Surroundings around;
  around.dataDirVariable = Variable("ZWERK_DATA_DIR");
  around.userDataFolder = Variable("XDG_DATA_HOME");
  around.userPicturesFolder = Variable("XDG_PICTURES_DIR");
  around.userConfigFolder = Variable("XDG_CONFIG_HOME");
  around.home = Variable("HOME");
  // An empty HOME counts as unset. This comes before ConfigFolder, which knows only what `around`
  // holds by then.
  if (!around.home || around.home->empty()) around.home = HomeOfUser();
  if (const std::optional<fs::path> config = ConfigFolder(around)) {
    std::vector<std::uint8_t> text;
    if (file_io::ReadPlainFile(*config / "user-dirs.dirs", kMaxUserDirs, text).empty())
      around.userDirs = std::string(text.begin(), text.end());
  }
  std::error_code ec;
  // A link that cannot be read leaves an empty path instead of throwing.
  around.executable = fs::read_symlink("/proc/self/exe", ec);
  return around;
}

std::optional<FolderProblem> CheckSaveFolder(const fs::path& save) {
  if (::access(save.c_str(), W_OK | X_OK) != 0) return ProblemOf(errno, save);
  for (const std::string_view name : Device::kSavedFiles) {
    // A saved file that is a link is replaced where it points.
    std::error_code ec;
    const fs::path target = fs::canonical(save / name, ec);
    if (ec) continue;  // missing: made at its first save
    const fs::path folder = target.parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return ProblemOf(errno, folder);
    struct stat file {
    }, inFolder{};
    if (::stat(target.c_str(), &file) != 0 || ::stat(folder.c_str(), &inFolder) != 0) continue;
    const uid_t me = ::geteuid();
    // access() does not look at the sticky bit, under which only root or the owner of the file or
    // folder may replace a file. In a folder of mode 1777 owned by user 0, user 1000 passes the
    // check above, yet cannot move a save over user 1001's file.
    if ((inFolder.st_mode & S_ISVTX) && me != 0 && file.st_uid != me && inFolder.st_uid != me)
      return FolderProblem{"Permission denied (another user's file in a shared folder)",
                           target.string()};
  }
  return std::nullopt;
}

}  // namespace zwerk::launch
