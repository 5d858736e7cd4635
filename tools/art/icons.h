#pragma once
// The game's icon for desktops and menus, drawn from its own art: a skater
// popping an ollie against the title picture's sunset.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zwerk::art {

// The desktop installs up to 256; the web app manifest names 192 and 512.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 192, 256, 512};

struct Icon {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // size*size pixels, row by row, straight alpha
};

// One icon per entry of kIconSizes, in that order.
std::vector<Icon> BuildIcons();
// The replay driver's, as distinct from the game's at every size: a night
// sky and a play mark.
std::vector<Icon> BuildReplayIcons();

// Every size in one Windows icon file, each image a PNG (as Windows takes
// them since Vista), for the program's resource.
inline constexpr const char* kWindowsIconName = "zwerk-day.ico";
inline constexpr const char* kReplayWindowsIconName = "zwerk-replay.ico";
inline constexpr int kLargestWindowsIcon = 256;  // larger sizes stay out
std::vector<std::uint8_t> WindowsIconFile(const std::vector<Icon>& icons);

// Writes NxN.png for every size and both Windows icon files into `dir`.
void WriteIcons(const std::filesystem::path& dir);

// The window's icon (host/window_icon.h) into `file`.
void WriteWindowIcon(const std::filesystem::path& file);

}  // namespace zwerk::art
