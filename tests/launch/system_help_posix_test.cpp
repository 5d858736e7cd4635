// The help as a POSIX system's player reads it.
#include <gtest/gtest.h>

#include "launch/game_options.h"
#include "tests/launch/system_help_expected.h"

namespace zwerk::launch {

// The numbers are part of the text, so a place added or moved in the help changes the pieces after
// it as well.
std::vector<std::string> ArtFolderPlaces() {
  return {"1. the folder given with --data", "2. $ZWERK_DATA_DIR", "3. PREFIX/share/zwerk-day",
          "4. data/ beside this program"};
}

// A line break inside a piece stands where the help wraps, so rewrapping that paragraph means
// changing the piece too.
std::vector<std::string> ExitStatuses() {
  return {"0 when the game is left through its menu or its window is\nclosed",
          "1 when the window cannot be opened or a --trace or --record file\ncould not be written",
          "2 for a bad command line or a RUN-FILE", "255 after a fatal error",
          "128+N when signal N"};
}

namespace {

TEST(SystemHelp, MessagesGoToStderr) {
  EXPECT_NE(GameHelpText().find("go to stderr"), std::string::npos);
}

}  // namespace
}  // namespace zwerk::launch
