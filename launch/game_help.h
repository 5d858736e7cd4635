#pragma once
// The parts of zwerk-day --help that differ between systems: where the art
// is looked for, how the player reads the messages and the exit status.
#include <string_view>

namespace zwerk::launch {

struct SystemHelp {
  std::string_view artFolders;  // the places, one a line, in the order tried
  std::string_view messages;    // where the messages and the help are read
  std::string_view exitStatus;  // the whole paragraph
};

SystemHelp ThisSystemsHelp();

}  // namespace zwerk::launch
