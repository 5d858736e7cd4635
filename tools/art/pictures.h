#pragma once
// The full-screen pictures. Plain ones use the default palette; the splash,
// title and closing pictures bring palettes of their own.
#include <array>
#include <cstdint>

#include "tools/art/canvas.h"

namespace zwerk::art {

inline constexpr int kScreenW = 320, kScreenH = 200;

struct PalettePicture {
  Canvas pixels;
  std::array<std::uint8_t, 768> palette{};
};

Canvas StreetPicture();           // "bg._dt"
Canvas ShopPicture();             // "shop._dt"
Canvas MainMenuPicture();         // "mm._dt"
Canvas SelectPicture();           // "cs._dt"
Canvas PlayAgainPicture();        // "pa._dt"
Canvas LevelEndPicture();         // "el._dt"
Canvas NextLevelPicture();        // "ta._dt"
PalettePicture StudioSplash();    // "qel._dt"
PalettePicture CrewSplash();      // "vy._dt"
PalettePicture TitlePicture();    // "zwrkl._dt"
PalettePicture ClosingPicture();  // "endl._dt"

// The flat backdrop of the select screen's portrait window (under every portrait).
inline constexpr int kPortraitW = 52, kPortraitH = 57;
std::uint8_t PortraitBackdrop();

}  // namespace zwerk::art
