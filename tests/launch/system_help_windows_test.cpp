// The help as a Windows player reads it: Windows' own folders and prompt, no
// install prefix, no signals, no terminal.
#include <gtest/gtest.h>

#include "launch/game_options.h"
#include "tests/launch/system_help_expected.h"

namespace zwerk::launch {

std::vector<std::string> ArtFolderPlaces() {
  return {"1. the folder given with --data", "2. %ZWERK_DATA_DIR%",
          "3. data\\ beside this program"};
}

std::vector<std::string> ExitStatuses() {
  return {"%errorlevel%", "0 when the\ngame is left through its menu or its window is closed",
          "1 when the window\ncannot be opened", "2 for a\nbad command line or a RUN-FILE",
          "255 after a\nfatal error"};
}

namespace {

TEST(SystemHelp, SaysNothingOfTheOtherSystem) {
  const std::string help = GameHelpText();
  for (const char* other : {"PREFIX", "signal", "SIG", "stderr", "$", "~/", "XDG", "/share/"})
    EXPECT_EQ(help.find(other), std::string::npos) << other;
  for (const char* own : {"%APPDATA%\\zwerk-day", "zwerk-day.com", "message box"})
    EXPECT_NE(help.find(own), std::string::npos) << own;
}

}  // namespace
}  // namespace zwerk::launch
