#pragma once
// Everything the game loads from its data directory, as bytes, and the writer
// that puts it there without touching a player's saved files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/art/canvas.h"
#include "tools/art/pictures.h"

namespace zwerk::art {

struct DataFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// The eleven pictures, then the 65 sprite files in slot order.
std::vector<DataFile> BuildArtFiles();
// The saved files of a fresh installation: no unlocks, five zero high scores.
std::vector<DataFile> FreshSavedFiles();

// The pixels written for a sprite slot (for the monk's portrait and the spike:
// the exclusive-or values).
Canvas SpritePixels(int slot);
// The plain pictures by file name (default palette).
Canvas PlainPicture(const std::string& name);
// The pictures with palettes by file name.
PalettePicture OwnPalettePicture(const std::string& name);
inline const char* const kPlainPictures[] = {"mm._dt", "cs._dt", "bg._dt",  "pa._dt",
                                             "el._dt", "ta._dt", "shop._dt"};
inline const char* const kPalettePictures[] = {"qel._dt", "vy._dt", "zwrkl._dt", "endl._dt"};

struct WriteReport {
  int art_files = 0;
  std::vector<std::string> saved_written;  // saved files that were missing
  std::vector<std::string> saved_kept;     // saved files left as they were
};
// Writes every art file (rewritten each time) and each saved file that is missing.
WriteReport WriteDataDirectory(const std::filesystem::path& dir);

}  // namespace zwerk::art
