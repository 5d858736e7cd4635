/*
 * Supplies the Windows wording of the three passages GameHelpText joins to its own text, with one
 * place fewer to look for the art than on POSIX.
 */
#include "launch/game_help.h"

namespace zwerk::launch {

SystemHelp ThisSystemsHelp() {
  // Raw strings let the backslashes and quotes stand as the player sees them; a closing
  // parenthesis right before a quote would end the text early, so keep the two apart when
  // rewording.
  return {R"(    1. the folder given with --data
    2. %ZWERK_DATA_DIR%
    3. data\ beside this program
)",
          R"(Messages (a bad command line, the settings file's warnings, a fatal error):
in a command prompt, "zwerk-day" runs zwerk-day.com, which waits for the
game and prints them there; started from Explorer or a shortcut, the game
shows them in a message box.
)",
          R"(Exit status (%errorlevel% after zwerk-day in a command prompt): 0 when the
game is left through its menu or its window is closed (also when Windows
asks it to end, or Ctrl+C is pressed in the prompt), 1 when the window
cannot be opened or a --trace or --record file could not be written whole
(said once; the game plays on) or this help or the version could not be
written or a watched run did not reach the score its file claims, 2 for a
bad command line or a RUN-FILE that is no run file this version plays (said
in the prompt, or in the window when started from Explorer), 255 after a
fatal error (a missing or damaged file, a folder that cannot be written).
)"};
}

}  // namespace zwerk::launch
