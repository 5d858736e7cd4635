/*
 * Supplies the passages of the help that differ by system as fixed text, which GameHelpText joins
 * to its own: the art folders in the middle, the messages and the exit status at the end.
 */
#include "launch/game_help.h"

namespace zwerk::launch {

SystemHelp ThisSystemsHelp() {
  // Each passage brings its own indent and closing line break, since GameHelpText adds neither
  // around the list of folders.
  return {R"(    1. the folder given with --data
    2. $ZWERK_DATA_DIR
    3. PREFIX/share/zwerk-day, where this program lies in PREFIX/bin or
       PREFIX/games (an install)
    4. data/ beside this program (a build folder)
)",
          R"(Messages (a bad command line, the settings file's warnings, a fatal error)
go to stderr.
)",
          R"(Exit status: 0 when the game is left through its menu or its window is
closed, 1 when the window cannot be opened or a --trace or --record file
could not be written whole (said once on stderr; the game plays on) or this
help or the version could not be written or a watched run did not reach the
score its file claims, 2 for a bad command line or a RUN-FILE that is no run
file this version plays (said on stderr, or in the window when there is no
terminal), 255 after a fatal error (a missing or damaged file, a folder that
cannot be written), 128+N when signal N (SIGTERM, SIGINT, SIGHUP) ended it
as closing the window does, every save kept.
)"};
}

}  // namespace zwerk::launch
