#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <windows.h>
// <windows.h> makes the name the system's ReplaceFileW; here it is the device's.
#undef ReplaceFile

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/device.h"
#include "launch/game_folders.h"
#include "os/file_io.h"
#include "os/terminal_text.h"
#include "os/utf8_path.h"

namespace zwerk::launch {

namespace fs = std::filesystem;

namespace {

// A fresh saved file is one short line; anything much larger is not one.
constexpr std::size_t kMaxFreshCopy = 64 * 1024;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

std::optional<std::string> Variable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? std::optional<std::string>(Utf8(fs::path(value))) : std::nullopt;
}

// One of the user's own folders (AppData\Roaming, Pictures), as the system names it.
std::optional<std::string> KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR found = nullptr;
  std::optional<std::string> folder;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &found) == S_OK && found && *found)
    folder = Utf8(fs::path(found));
  CoTaskMemFree(found);
  return folder;
}

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    default:
      return EIO;
  }
}

FolderProblem Problem(int err, const fs::path& place) {
  return {err == ENOENT ? "File not found" : std::strerror(err), place.string()};
}

// Writes `bytes` to a new file beside `target`, flushes it and moves it into
// place unless something already has the name; returns 0 or the error.
int CreateSavedFile(const fs::path& target, const std::string& bytes) {
  const fs::path temp = target.parent_path() / (L"." + target.filename().wstring() + L"." +
                                                std::to_wstring(GetCurrentProcessId()) + L".new");
  const int fd = _wopen(temp.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                        _S_IREAD | _S_IWRITE);
  if (fd < 0) return errno;
  int err = 0;
  std::size_t done = 0;
  while (err == 0 && done < bytes.size()) {
    const int n = _write(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
    if (n < 0) err = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (err == 0 && _commit(fd) != 0) err = errno;
  if (_close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
    err = ErrnoOf(GetLastError());
  DeleteFileW(temp.c_str());
  return err == EEXIST ? 0 : err;  // made meanwhile by another start: that one stays
}

}  // namespace

FolderNames PlatformFolderNames() {
  return {"%APPDATA%\\zwerk-day", "settings.ini beside the saved files",
          "in Pictures\\zwerk-day of the user's folder"};
}

// The art beside the program (the release's data\), the saves and the
// settings in the roaming AppData folder, the pictures in the user's own.
GameFolders FindGameFolders(const GameOptions& options, const Surroundings& around) {
  fs::path art;
  if (options.dataDir) {
    std::error_code ec;
    if (!fs::is_directory(*options.dataDir, ec))
      throw UsageError("--data " + ForTerminal(Utf8(*options.dataDir)) + ": no such folder");
    art = *options.dataDir;
  } else if (around.dataDirVariable && !around.dataDirVariable->empty()) {
    art = Utf8Path(*around.dataDirVariable);
  } else {
    art = around.executable.parent_path() / "data";
  }
  fs::path save;
  if (options.saveDir) {
    save = *options.saveDir;
  } else if (around.xdgDataHome && Utf8Path(*around.xdgDataHome).is_absolute()) {
    save = Utf8Path(*around.xdgDataHome) / "zwerk-day";
  } else {
    throw UsageError("no folder for the saved files (no AppData folder): give one with --save-dir");
  }
  save = fs::absolute(save).lexically_normal();
  const fs::path screenshots =
      around.xdgPicturesDir && Utf8Path(*around.xdgPicturesDir).is_absolute()
          ? Utf8Path(*around.xdgPicturesDir) / "zwerk-day"
          : save / "screenshots";
  return {fs::absolute(art).lexically_normal(), save, screenshots.lexically_normal(), {}};
}

fs::path SettingsFile(const Surroundings& around) {
  if (!around.xdgDataHome || !Utf8Path(*around.xdgDataHome).is_absolute()) return {};
  return (Utf8Path(*around.xdgDataHome) / "zwerk-day" / "settings.ini").lexically_normal();
}

std::optional<FolderProblem> CheckSaveFolder(const fs::path& save) {
  // Saves are written beside their file and moved over it: the folder must take a new file.
  fs::path probe;
  const int fd = file_io::CreateTemporary(save, "saves", 0644, probe);
  if (fd < 0) return FolderProblem{file_io::CauseOf(errno), save.string()};
  _close(fd);
  DeleteFileW(probe.c_str());
  return std::nullopt;
}

Surroundings Surroundings::OfThisProcess() {
  Surroundings around;
  around.dataDirVariable = Variable(L"ZWERK_DATA_DIR");
  // The saves go where Windows keeps each user's program data, the screenshots
  // into the user's pictures.
  around.xdgDataHome = KnownFolder(FOLDERID_RoamingAppData);
  around.xdgPicturesDir = KnownFolder(FOLDERID_Pictures);
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) break;
    if (length < name.size()) {
      around.executable = fs::path(std::wstring(name.data(), length));
      break;
    }
    name.resize(name.size() * 2);
  }
  return around;
}

std::optional<FolderProblem> PrepareSaveFolder(const GameFolders& folders) {
  std::error_code ec;
  fs::create_directories(folders.save, ec);
  if (ec) return Problem(ec.value(), folders.save);
  if (!fs::is_directory(folders.save)) return Problem(ENOTDIR, folders.save);
  for (const std::string_view name : Device::kSavedFiles) {
    const fs::path target = folders.save / name;
    // Whatever has the name already is the player's: it stays as it is.
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND)
      return Problem(ErrnoOf(error), folders.save);
    const fs::path fresh = folders.art / name;
    std::vector<std::uint8_t> bytes;
    if (file_io::Cause cause = file_io::ReadPlainFile(fresh, kMaxFreshCopy + 1, bytes);
        !cause.empty())
      return FolderProblem{cause, fresh.string()};
    if (bytes.size() > kMaxFreshCopy) return FolderProblem{"File too large", fresh.string()};
    if (const int err = CreateSavedFile(target, std::string(bytes.begin(), bytes.end())))
      return Problem(err, folders.save);
  }
  return CheckSaveFolder(folders.save);
}

}  // namespace zwerk::launch
