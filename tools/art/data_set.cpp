/*
 * Draws the game's art, encodes it in memory and then puts it on disk. BuildArtFiles gets one
 * canvas per picture name or sprite slot from the lookup functions and runs it through the
 * matching encoder. WriteDataDirectory writes that list first and then deals with the saved files.
 * Failures travel to the caller as exceptions.
 */
#include "tools/art/data_set.h"

#include <fstream>
#include <map>
#include <stdexcept>

#include "device/mem_image.h"
#include "tools/art/catalogue.h"
#include "tools/art/figure.h"
#include "tools/art/sprites.h"
#include "tools/art/street_band.h"

namespace zwerk::art {
namespace {

// The span points into the canvas's own pixels, so the canvas must outlive it. A temporary passed
// by BuildArtFiles lives until the encoder around it has returned.
std::span<const std::uint8_t, 64000> Frame(const Canvas& c) {
  if (c.Pixels().size() != 64000) throw std::logic_error("picture is not 320x200");
  return std::span<const std::uint8_t, 64000>(c.Pixels().data(), 64000);
}

// The saved files' text form: each item as sign, digits and a space, padded to
// the next 14-column zone except the last, then CR LF.
std::vector<std::uint8_t> ZeroItems(int count) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    line += " 0 ";
    // After the first three characters the padding is 14 - 3 = 11 spaces, so the next item starts
    // at offset 14. Two items give 14 + 3 + 2 = 19 bytes.
    if (i + 1 < count) line.append(14 - line.size() % 14, ' ');
  }
  line += "\r\n";
  return {line.begin(), line.end()};
}

void WriteWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open makes the write fail as well, so this one test covers both.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

Canvas PlainPicture(const std::string& name) {
  static const std::map<std::string, Canvas (*)()> makers = {
      {"mm._dt", MainMenuPicture},  {"cs._dt", SelectPicture},   {"bg._dt", StreetPicture},
      {"pa._dt", PlayAgainPicture}, {"el._dt", LevelEndPicture}, {"ta._dt", NextLevelPicture},
      {"shop._dt", ShopPicture},
  };
  // An unknown name throws std::out_of_range.
  return makers.at(name)();
}

PalettePicture OwnPalettePicture(const std::string& name) {
  static const std::map<std::string, PalettePicture (*)()> makers = {
      {"qel._dt", StudioSplash},
      {"vy._dt", CrewSplash},
      {"zwrkl._dt", TitlePicture},
      {"endl._dt", ClosingPicture},
  };
  return makers.at(name)();
}

Canvas SpritePixels(int slot) {
  if (slot >= 0 && slot <= 4) return PortraitSprite(slot + 1);
  if (slot == 51) {
    // Combined with the select screen by exclusive-or: store wanted ^ under.
    static const Canvas select = SelectPicture();
    // A wanted 9 over a 15 is stored as 9 ^ 15 = 6, and 6 ^ 15 gives 9 back, provided the sprite
    // lands at exactly kPortraitX, kPortraitY.
    Canvas wanted = PortraitSprite(6);
    for (int y = 0; y < wanted.Height(); ++y)
      for (int x = 0; x < wanted.Width(); ++x)
        wanted.Set(x, y, wanted.At(x, y) ^ select.At(kPortraitX + x, kPortraitY + y));
    return wanted;
  }
  if (slot == 50) return RenderRider(CharacterLook(6), RiderPose(0), kBand);
  if (slot >= 5 && slot <= 49) {
    // Nine poses per character: slot 27 is 22 past slot 5, so 22 / 9 + 1 = character 3 and 22 % 9
    // = pose 4.
    const int character = (slot - 5) / 9 + 1, pose = (slot - 5) % 9;
    return RenderRider(CharacterLook(character), RiderPose(pose), kBand);
  }
  if (slot == 64) return CopSprite();
  return ObstacleSprite(slot);
}

std::vector<DataFile> BuildArtFiles() {
  std::vector<DataFile> files;
  for (const char* name : kPlainPictures)
    files.push_back({name, EncodePlainPicture(Frame(PlainPicture(name)))});
  for (const char* name : kPalettePictures) {
    const PalettePicture p = OwnPalettePicture(name);
    files.push_back({name, EncodePalettePicture(Frame(p.pixels), p.palette)});
  }
  for (const SpriteFileInfo& info : SpriteFiles()) {
    const Canvas s = SpritePixels(info.slot);
    files.push_back({info.name, EncodeSpriteFile(s.Width(), s.Height(), s.Pixels())});
  }
  return files;
}

std::vector<DataFile> FreshSavedFiles() {
  return {{"state._dt", ZeroItems(2)}, {"hs._dt", ZeroItems(5)}};
}

WriteReport WriteDataDirectory(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  WriteReport report;
  // The whole list is built before the first write, so an exception while drawing or encoding
  // leaves existing files as they were.
  for (const DataFile& f : BuildArtFiles()) {
    WriteWhole(dir / f.name, f.bytes);
    ++report.art_files;
  }
  // A player's unlocks and high scores live in these: never replace them.
  for (const DataFile& f : FreshSavedFiles()) {
    if (std::filesystem::exists(dir / f.name)) {
      report.saved_kept.push_back(f.name);
    } else {
      WriteWhole(dir / f.name, f.bytes);
      report.saved_written.push_back(f.name);
    }
  }
  return report;
}

}  // namespace zwerk::art
