/*
 * Turns palette-indexed canvases into PNG files under one output directory. Scenes are composed in
 * palette indices by DrawSlot and Print, because XOR drawing needs the index already on the
 * canvas. Put looks the indices up in a palette at the last step, so one Image can hold pictures
 * with different palettes. WritePreviews creates the directory before the first save, writes the
 * single pictures and sprites, runs Scenes, and finishes with the contact sheet.
 */
#include "tools/art/preview.h"

#include <string>
#include <vector>

#include "host/png_writer.h"
#include "tools/art/catalogue.h"
#include "tools/art/data_set.h"
#include "tools/art/glyphs.h"
#include "tools/art/pictures.h"

namespace zwerk::art {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// An RGB image, so that previews can mix pictures with different palettes.
struct Image {
  int w, h;
  std::vector<std::uint8_t> rgb;
  // Pixels lie row by row from the top, three bytes each with no padding, which Set and the PNG
  // writer's arguments rely on.
  Image(int width, int height, Rgb fill) : w(width), h(height), rgb(width * height * 3) {
    for (int i = 0; i < w * h; ++i) {
      rgb[3 * i] = fill.r;
      rgb[3 * i + 1] = fill.g;
      rgb[3 * i + 2] = fill.b;
    }
  }
  void Set(int x, int y, Rgb c) {
    // Clipping matters at the sides too: with w = 320, x = 320 in row 0 would give byte 960, the
    // first pixel of row 1.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const int i = 3 * (y * w + x);
    rgb[i] = c.r;
    rgb[i + 1] = c.g;
    rgb[i + 2] = c.b;
  }
};

Rgb ToRgb(const Palette& p, std::uint8_t i) {
  return {Expand6To8(p[i].r), Expand6To8(p[i].g), Expand6To8(p[i].b)};
}

Palette PaletteFrom(const std::array<std::uint8_t, 768>& bytes) {
  Palette p{};
  // The 768 bytes are 256 consecutive r, g, b triples, so entry 2 comes from bytes 6, 7 and 8.
  for (int i = 0; i < 256; ++i) p[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  return p;
}

// Enlarges without smoothing: at scale 4 and origin (4, 4), canvas pixel (3, 2) fills x 16..19 and
// y 12..15. Index 0 is painted like the other colours, not treated as transparent.
void Put(Image& img, const Canvas& c, const Palette& p, int ox, int oy, int scale) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      for (int sy = 0; sy < scale; ++sy)
        for (int sx = 0; sx < scale; ++sx)
          img.Set(ox + x * scale + sx, oy + y * scale + sy, ToRgb(p, c.At(x, y)));
}

void Save(const std::filesystem::path& path, const Image& img) {
  WriteRgbPng(path, img.w, img.h, img.rgb);
}

void SaveCanvas(const std::filesystem::path& path, const Canvas& c, const Palette& p, int scale) {
  Image img(c.Width() * scale, c.Height() * scale, {0, 0, 0});
  Put(img, c, p, 0, 0, scale);
  Save(path, img);
}

// What the game's drawing service does with a slot.
void DrawSlot(Canvas& frame, int slot, int x, int y) {
  const Canvas s = SpritePixels(slot);
  const bool xor_action = SpriteBySlot(slot).action == DrawAction::kXor;
  for (int sy = 0; sy < s.Height(); ++sy)
    for (int sx = 0; sx < s.Width(); ++sx) {
      const std::uint8_t v = s.At(sx, sy);
      // XOR works on palette indices, so 6 under 3 becomes 5 and a sprite pixel of 0 leaves the
      // frame as it was. Without XOR, zeros overwrite the frame too.
      frame.Set(x + sx, y + sy, xor_action ? frame.At(x + sx, y + sy) ^ v : v);
    }
}

// What printing does: an opaque black cell with the glyph in colour 2.
void Print(Canvas& frame, int row, int col, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast keeps codes above 127, such as 0xC9, from turning negative where char is signed.
    const auto g = GlyphRows(static_cast<unsigned char>(text[i]));
    // Rows and columns count from 1: row 2, column 3 starts at pixel (16, 8). Long text is not
    // wrapped.
    const int x0 = 8 * (col - 1 + static_cast<int>(i)), y0 = 8 * (row - 1);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) frame.Set(x0 + x, y0 + y, (g[y] >> (7 - x)) & 1 ? 2 : 0);
  }
}

void Scenes(const std::filesystem::path& dir) {
  const Palette& def = DefaultPalette();
  for (const LevelScreen& s : LevelScreens()) {
    Canvas frame = PlainPicture("bg._dt");
    // Varies the rider over characters 1 to 5: level 2, screen 1 gives 1 + 3 % 5 = 4. Character 6
    // is left out, as the sheets below draw just one pose for it.
    DrawSlot(frame, PoseSlot(1 + (s.level + s.screen) % 5, s.rider_pose), s.rider_x, s.rider_y);
    // Obstacles come after the rider, so one that does not use XOR covers him where they overlap.
    for (const Draw& d : s.obstacles) DrawSlot(frame, d.slot, d.x, d.y);
    SaveCanvas(dir / ("level" + std::to_string(s.level) + "-" + std::to_string(s.screen) + ".png"),
               frame, def, 2);
  }
  Canvas shop = PlainPicture("shop._dt");
  Canvas street = PlainPicture("bg._dt");
  for (const SceneDraw& d : IntroDraws())
    DrawSlot(d.picture == "shop._dt" ? shop : street, d.draw.slot, d.draw.x, d.draw.y);
  // The space after \xC9 ends the hex escape; the F and a of the next word would otherwise be read
  // as more hex digits.
  Print(shop, 2, 3, "\xC9 Fat Cop: HEY! You over there!    \xBB");
  SaveCanvas(dir / "intro-shop.png", shop, def, 2);
  SaveCanvas(dir / "intro-street.png", street, def, 2);
  // The select screen with each character, arrows and bio box as printed.
  Image sheet(2 * 320, 3 * 200, {0, 0, 0});
  for (int ch = 1; ch <= 6; ++ch) {
    Canvas frame = PlainPicture("cs._dt");
    DrawSlot(frame, PortraitSlot(ch), kPortraitX, kPortraitY);
    Print(frame, 13, 2, "\x11");
    Print(frame, 13, 39, "\x10");
    // Spaces do real work here: their opaque cells blank columns 8 to 31 between the top and
    // bottom borders.
    for (int r = 16; r <= 22; ++r)
      Print(frame, r, 8, std::string(24, r == 16 || r == 22 ? '\xCD' : ' '));
    // Two columns by three rows: character 4 lands at (320, 200).
    Put(sheet, frame, def, ((ch - 1) % 2) * 320, ((ch - 1) / 2) * 200, 1);
  }
  Save(dir / "select-all.png", sheet);
  // The six portraits as the select screen shows them, enlarged.
  Image faces(3 * (kPortraitW + 8) * 4, 2 * (kPortraitH + 8) * 4, {0, 0, 0});
  for (int ch = 1; ch <= 6; ++ch) {
    Canvas frame = PlainPicture("cs._dt");
    DrawSlot(frame, PortraitSlot(ch), kPortraitX, kPortraitY);
    // The crop keeps 4 pixels of background around the portrait, hence the + 8 in the cell size.
    // Character 5 goes to column 1, row 1.
    Put(faces, frame.Crop(kPortraitX - 4, kPortraitY - 4, kPortraitW + 8, kPortraitH + 8), def,
        (ch - 1) % 3 * (kPortraitW + 8) * 4, (ch - 1) / 3 * (kPortraitH + 8) * 4, 4);
  }
  Save(dir / "portraits.png", faces);
  // Menus with their marks and texts printed.
  Canvas mm = PlainPicture("mm._dt");
  Print(mm, 9, 17, "\x10");
  Print(mm, 10, 10, "UNLOCKED THE YOXEL!");
  SaveCanvas(dir / "menu-main.png", mm, def, 2);
  Canvas pa = PlainPicture("pa._dt");
  Print(pa, 8, 17, "\x10");
  SaveCanvas(dir / "menu-playagain.png", pa, def, 2);
  Canvas ta = PlainPicture("ta._dt");
  Print(ta, 6, 13, "\x10");
  SaveCanvas(dir / "menu-nextlevel.png", ta, def, 2);
  Canvas el = PlainPicture("el._dt");
  Print(el, 5, 3, "SCORE:        2450 ");
  Print(el, 6, 3, "HIGH :        1200 ");
  Print(el, 8, 3, "NEW HIGH!");
  Print(el, 10, 3, "UNLOCKED THE SKATING MONK!");
  SaveCanvas(dir / "menu-levelend.png", el, def, 2);
  // All 46 riding sprites on the street, one row per character.
  Canvas riders(10 * 34 + 2, 6 * 52 + 2, 0);
  Canvas bg = PlainPicture("bg._dt");
  // Five characters with nine poses and the sixth with one make 5 * 9 + 1 = 46.
  for (int ch = 1; ch <= 6; ++ch)
    for (int p = 0; p < (ch == 6 ? 1 : 9); ++p)
      riders.Blit(SpritePixels(PoseSlot(ch, p)), 2 + p * 34, 2 + (ch - 1) * 52);
  SaveCanvas(dir / "riders.png", riders, def, 3);
  // The riders' heads close up: standing, popping and grabbing.
  Canvas heads(3 * 34 + 2, 6 * 22 + 2, 0);
  for (int ch = 1; ch <= 6; ++ch)
    for (int k = 0; k < (ch == 6 ? 1 : 3); ++k)
      heads.Blit(SpritePixels(PoseSlot(ch, k * 2)).Crop(0, 0, 32, 20), 2 + k * 34,
                 2 + (ch - 1) * 22);
  SaveCanvas(dir / "heads.png", heads, def, 7);
}

}  // namespace

void WritePreviews(const std::filesystem::path& dir) {
  // Must run before the first Save; directories that already exist are fine.
  std::filesystem::create_directories(dir);
  const Palette& def = DefaultPalette();
  const Rgb neutral{128, 120, 136};
  for (const char* name : kPlainPictures)
    SaveCanvas(dir / (std::string(name) + ".png"), PlainPicture(name), def, 1);
  for (const char* name : kPalettePictures) {
    const PalettePicture p = OwnPalettePicture(name);
    SaveCanvas(dir / (std::string(name) + ".png"), p.pixels, PaletteFrom(p.palette), 1);
  }
  for (const SpriteFileInfo& info : SpriteFiles()) {
    const Canvas s = SpritePixels(info.slot);
    // A margin of 4 on each side shows where the sprite's rectangle ends: a 32-pixel-wide sprite
    // gives an image 136 wide.
    Image img(s.Width() * 4 + 8, s.Height() * 4 + 8, neutral);
    Put(img, s, def, 4, 4, 4);
    Save(dir / (info.name + ".png"), img);
  }
  Scenes(dir);
  // Contact sheet: every picture at half size, then every sprite at full size.
  Image sheet(1280, 1000, neutral);
  int i = 0;
  // Takes the next cell of a four-column grid on each call, so call order decides the layout: i =
  // 5 goes to (320, 100). The 160-pixel thumbnail is centred in its 320-pixel column by the + 80.
  // Sampling reaches (318, 198), so it expects 320 by 200 pictures.
  auto half = [&](const Canvas& c, const Palette& p) {
    const int ox = (i % 4) * 320, oy = (i / 4) * 100;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 160; ++x) sheet.Set(ox + x + 80, oy + y, ToRgb(p, c.At(2 * x, 2 * y)));
    ++i;
  };
  for (const char* name : kPlainPictures) half(PlainPicture(name), def);
  for (const char* name : kPalettePictures) {
    const PalettePicture p = OwnPalettePicture(name);
    half(p.pixels, PaletteFrom(p.palette));
  }
  // Sprites start below three thumbnail rows of 100 pixels, which leaves room for twelve pictures.
  int x = 4, y = 310, row_h = 0;
  for (const SpriteFileInfo& info : SpriteFiles()) {
    const Canvas s = SpritePixels(info.slot);
    const int scale = s.Width() <= 60 ? 2 : 1;
    // Starts a new row when the sprite would cross the right margin. The step down is the tallest
    // sprite so far in this row, after scaling, plus a gap of 6, so rows do not overlap.
    if (x + s.Width() * scale > 1276) {
      x = 4;
      y += row_h + 6;
      row_h = 0;
    }
    Put(sheet, s, def, x, y, scale);
    x += s.Width() * scale + 6;
    row_h = std::max(row_h, s.Height() * scale);
  }
  Save(dir / "contact.png", sheet);
}

}  // namespace zwerk::art
