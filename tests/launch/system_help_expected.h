#pragma once
// What the help must say on the system the tests were built for.
#include <string>
#include <vector>

namespace zwerk::launch {

// The art folder's places, in the order they are tried.
std::vector<std::string> ArtFolderPlaces();
// A piece of the exit status paragraph for every way the game ends.
std::vector<std::string> ExitStatuses();

}  // namespace zwerk::launch
