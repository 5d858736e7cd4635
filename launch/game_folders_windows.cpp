// The folders as Windows names them: the roaming AppData folder for the saves
// and the settings, the user's Pictures, the art beside the program.
#include <io.h>
#include <shlobj.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "launch/game_folders.h"
#include "launch/game_folders_system.h"
#include "os/file_io.h"
#include "os/utf8_path.h"

namespace zwerk::launch {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Variable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? std::optional<std::string>(Utf8Text(fs::path(value))) : std::nullopt;
}

// One of the user's own folders (AppData\Roaming, Pictures), as the system names it.
std::optional<std::string> KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR found = nullptr;
  std::optional<std::string> folder;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &found) == S_OK && found && *found)
    folder = Utf8Text(fs::path(found));
  CoTaskMemFree(found);
  return folder;
}

}  // namespace

namespace system {

// The release keeps its art in data\ beside the program, and nowhere else.
std::string_view ShareFromBin() { return {}; }

std::string_view WithoutSaveFolder() { return "no AppData folder"; }

}  // namespace system

FolderNames PlatformFolderNames() {
  return {"%APPDATA%\\zwerk-day", "%APPDATA%\\zwerk-day\\settings.ini\n  (also with --save-dir)",
          "in Pictures\\zwerk-day of the user's folder"};
}

Surroundings Surroundings::OfThisProcess() {
  Surroundings around;
  around.dataDirVariable = Variable(L"ZWERK_DATA_DIR");
  around.userDataFolder = KnownFolder(FOLDERID_RoamingAppData);
  around.userConfigFolder = around.userDataFolder;
  around.userPicturesFolder = KnownFolder(FOLDERID_Pictures);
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

std::optional<FolderProblem> CheckSaveFolder(const fs::path& save) {
  // Saves are written beside their file and moved over it: the folder must take a new file.
  fs::path probe;
  const int fd = file_io::CreateTemporary(save, "saves", 0644, probe);
  if (fd < 0) return FolderProblem{file_io::CauseOf(errno), Utf8Text(save)};
  _close(fd);
  DeleteFileW(probe.c_str());
  return std::nullopt;
}

}  // namespace zwerk::launch
