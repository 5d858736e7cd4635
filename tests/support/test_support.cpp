/*
 * Builds the surroundings a game test needs and reads results back off the screen. A Rig makes a
 * temporary folder, fills it with fixture or real data and sets a device and a game record on it;
 * the folder goes away with the rig. Fixture pictures and sprites are flat colours, so the colour
 * of a pixel shows which file was drawn. The text functions work the other way and match cells of
 * a frame against the font.
 */
#include "tests/support/test_support.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "assets/sprite_catalogue.h"
#include "device/font8x8.h"
#include "device/integer_text.h"
#include "device/mem_image.h"

namespace zwerk::test {

namespace fs = std::filesystem;

namespace {

// Everything in it made writable first: Windows removes no read-only file.
void RemoveTree(const fs::path& root, std::error_code& ec) {
  // The root comes first, because a folder without read permission could not be walked.
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
  // Steps with increment(ec), as ++ would throw on an error. Links are passed over because setting
  // permissions follows them and would change a file outside the tree.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (!it->is_symlink())
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root, ec);
}

}  // namespace

TempDir::TempDir() {
  // The process id keeps test programs running side by side apart, and the counter keeps the
  // folders of one program apart.
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("zwerk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  // An earlier process with the same id may have left a folder of this name behind.
  RemoveTree(path_, ec);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // The error is dropped, since a destructor must not throw over a folder that cannot be removed.
  std::error_code ec;
  RemoveTree(path_, ec);
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path_ / std::string(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write fixture " + std::string(name));
}

void TempDir::Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
  Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TempDir::Read(std::string_view name) const {
  return ReadFile(path_ / std::string(name));
}

bool TempDir::Exists(std::string_view name) const { return fs::exists(path_ / std::string(name)); }

namespace {
constexpr const char* kPlainPictures[] = {"mm._dt", "cs._dt", "bg._dt",  "pa._dt",
                                          "el._dt", "ta._dt", "shop._dt"};
constexpr const char* kPalettePictures[] = {"qel._dt", "vy._dt", "zwrkl._dt", "endl._dt"};
}  // namespace

// Counts on through both lists: mm._dt is 40 and shop._dt 46, then qel._dt is 47 and endl._dt 50.
// A name added to the first list shifts every colour of the second.
std::uint8_t FixturePictureColour(std::string_view name) {
  std::uint8_t colour = 40;
  for (const char* p : kPlainPictures) {
    if (name == p) return colour;
    ++colour;
  }
  for (const char* p : kPalettePictures) {
    if (name == p) return colour;
    ++colour;
  }
  throw std::invalid_argument("not a picture name");
}

void WriteFixtureData(const TempDir& dir) {
  std::vector<std::uint8_t> pixels(Frame::kVisibleBytes);
  for (const char* name : kPlainPictures) {
    std::fill(pixels.begin(), pixels.end(), FixturePictureColour(name));
    dir.Write(name, EncodePlainPicture(std::span<const std::uint8_t, 64000>(pixels.data(), 64000)));
  }
  for (const char* name : kPalettePictures) {
    std::fill(pixels.begin(), pixels.end(), FixturePictureColour(name));
    std::vector<std::uint8_t> palette(768);
    // Keeps each byte within 0 to 63, the range of a VGA colour component: byte 63 is 63 and byte
    // 64 is 0 again.
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
    dir.Write(name, EncodePalettePicture(std::span<const std::uint8_t, 64000>(pixels.data(), 64000),
                                         std::span<const std::uint8_t, 768>(palette.data(), 768)));
  }
  auto writeSprites = [&](const std::vector<SpriteFile>& files) {
    for (const SpriteFile& f : files) {
      std::vector<std::uint8_t> px(kFixtureSpriteSize * kFixtureSpriteSize,
                                   FixtureSpriteColour(f.slot));
      dir.Write(f.name, EncodeSpriteFile(kFixtureSpriteSize, kFixtureSpriteSize, px));
    }
  };
  writeSprites(SkaterSpriteFiles());
  writeSprites(ObstacleSpriteFiles());
  const std::int16_t flags[] = {0, 0};
  const std::int16_t scores[] = {0, 0, 0, 0, 0};
  dir.Write("state._dt", FormatIntegerLine(flags));
  dir.Write("hs._dt", FormatIntegerLine(scores));
}

void MarkReadOnly(const fs::path& file) {
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// An empty variable counts as unset. Without it the path is found from the running program, so
// /b/tests/x gives /b/data. An empty result means that link could not be read, which Rig reports
// as a missing folder.
fs::path RealDataDir() {
  if (const char* env = std::getenv("ZWERK_DATA_DIR"); env && *env) return fs::path(env);
  // Run by hand: the suites live in <build>/tests, the data in <build>/data.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path().parent_path() / "data";
}

// Members are built in the order the struct declares them: dir and host must stay ahead of device,
// and device ahead of game.
Rig::Rig(bool realData) : device(host, dir.path()), game(device) {
  // A screen that waits for a key no script gives ends the test, not hangs it.
  host.StopAt(Ms(kRigTimeLimitMs));
  if (realData) {
    const fs::path real = RealDataDir();
    // Looks for one known file as well, so a folder that exists but was never filled is refused.
    if (real.empty() || !fs::exists(real / "bg._dt"))
      throw std::runtime_error("generated data folder not found (ZWERK_DATA_DIR)");
    // The files are copied so that a test that saves or deletes one leaves the build's data folder
    // as it was.
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), dir.path() / entry.path().filename());
  } else {
    WriteFixtureData(dir);
  }
}

void Rig::LoadSprites() { SizeAndLoadSprites(device, game.slots); }

// Rows and columns count from 1, so row 2, column 3 starts at x 16, y 8. Glyphs are tried in code
// order and the first exact match wins; code 0 is returned as a space so the text compares with
// ordinary strings.
char CellChar(const Frame& frame, int row, int column, int colour) {
  const int x0 = 8 * (column - 1), y0 = 8 * (row - 1);
  for (int code = 0; code < 256; ++code) {
    const Glyph& glyph = Font8x8()[static_cast<std::size_t>(code)];
    bool match = true;
    for (int dy = 0; dy < 8 && match; ++dy)
      for (int dx = 0; dx < 8 && match; ++dx) {
        // The highest bit is the leftmost pixel: dx 0 tests 0x80 and dx 7 tests 0x01.
        const bool ink = glyph[static_cast<std::size_t>(dy)] & (0x80 >> dx);
        match = frame.At(x0 + dx, y0 + dy) == (ink ? colour : 0);
      }
    if (match) return static_cast<char>(code == 0 ? ' ' : code);
  }
  return '\xff';
}

std::string CellText(const Frame& frame, int row, int column, int length, int colour) {
  std::string text;
  for (int i = 0; i < length; ++i) text += CellChar(frame, row, column + i, colour);
  return text;
}

// Gives 25 rows of 40 cells, 1000 characters, so an index found in it leads back to a cell: 85 is
// row 3, column 6.
std::string ScreenText(const Frame& frame, int colour) {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += CellText(frame, row, 1, 40, colour);
  return text;
}

}  // namespace zwerk::test
