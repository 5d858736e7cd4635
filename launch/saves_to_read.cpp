/*
 * Picks one folder for the whole set: a single saved file missing sends every read to the art
 * folder.
 */
#include <system_error>

#include "device/device.h"
#include "launch/game_folders.h"

namespace zwerk::launch {

std::filesystem::path SavesToRead(const GameFolders& folders) {
  for (const std::string_view name : Device::kSavedFiles) {
    std::error_code ec;
    if (!std::filesystem::exists(folders.save / name, ec)) return folders.art;
  }
  return folders.save;
}

}  // namespace zwerk::launch
