// zwerk-day.com, the game's console twin on Windows. A command prompt runs
// it for "zwerk-day" (.com comes before .exe), and waits for a console
// program as it does not for a windowed one: the twin starts zwerk-day.exe
// beside it on the same console and command line, waits, and ends with its
// status, so the game's messages print before the prompt returns and
// %errorlevel% is the game's. Started from Explorer the game itself has no
// console window.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace {

constexpr DWORD kNotStarted = 1;

// The command line after the program's own name, as Windows splits it: a
// quoted name ends at the next quote, any other at the first blank.
const wchar_t* Arguments(const wchar_t* line) {
  if (*line == L'"') {
    ++line;
    while (*line && *line != L'"') ++line;
    if (*line) ++line;
  } else {
    while (*line && *line != L' ' && *line != L'\t') ++line;
  }
  return line;
}

std::wstring ThisProgram() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) return name.substr(0, length);
    name.resize(name.size() * 2);
  }
}

void Say(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written,
            nullptr);
}

DWORD game = 0;  // the game's process, for the console's Ctrl+C

// Ctrl+C, Ctrl+Break or the console closing end the game as its close
// button does, every save kept: its window is asked to close, and the twin
// waits on for its status.
BOOL WINAPI AskTheWindowToClose(DWORD) {
  EnumWindows(
      [](HWND window, LPARAM) -> BOOL {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == game) PostMessageW(window, WM_CLOSE, 0, 0);
        return TRUE;
      },
      0);
  return TRUE;
}

}  // namespace

int main() {
  std::wstring program = ThisProgram();
  const std::size_t dot = program.rfind(L'.');
  if (program.empty() || dot == std::wstring::npos) {
    Say("zwerk-day: cannot tell where this program lies\r\n");
    return kNotStarted;
  }
  program = program.substr(0, dot) + L".exe";
  std::wstring line = L"\"" + program + L"\"" + Arguments(GetCommandLineW());

  // The game writes to this console, or to the files and pipes given.
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &start, &started)) {
    Say(GetLastError() == ERROR_FILE_NOT_FOUND
            ? "zwerk-day: zwerk-day.exe is not beside zwerk-day.com; keep the folder together\r\n"
            : "zwerk-day: zwerk-day.exe could not be started\r\n");
    return kNotStarted;
  }
  game = started.dwProcessId;
  SetConsoleCtrlHandler(AskTheWindowToClose, TRUE);
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD status = kNotStarted;
  GetExitCodeProcess(started.hProcess, &status);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return static_cast<int>(status);
}
