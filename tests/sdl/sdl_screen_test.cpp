// The window shows exactly the frame after any run of partial updates,
// through the window's surface and through the renderer alike.
#include "host/sdl/sdl_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/variables.h"

namespace zwerk::sdl {
namespace {

struct Shape {
  const char* name;
  settings::Aspect aspect;
  int scale;
  bool renderer;
};

// Whole square pixels (the largest that fits), whole 5x6 pixels and sharp
// 4:3 scaling, each drawn both ways.
const Shape kShapes[] = {
    {"SquareSurface", settings::Aspect::kSquare, 0, false},
    {"SquareRenderer", settings::Aspect::kSquare, 0, true},
    {"Whole4To3Surface", settings::Aspect::kFourThree, 5, false},
    {"Whole4To3Renderer", settings::Aspect::kFourThree, 5, true},
    {"Sharp4To3Surface", settings::Aspect::kFourThree, 4, false},
    {"Sharp4To3Renderer", settings::Aspect::kFourThree, 4, true},
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

// What the window shows, as 0x00RRGGBB, `w` by `h`.
struct Shown {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
};

Shown ReadWindow(const SdlScreen& screen) {
  Shown shown;
  if (SDL_Renderer* renderer = SDL_GetRenderer(screen.window())) {
    SDL_GetRendererOutputSize(renderer, &shown.w, &shown.h);
    shown.pixels.resize(static_cast<std::size_t>(shown.w) * static_cast<std::size_t>(shown.h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_XRGB8888, shown.pixels.data(),
                             shown.w * 4) != 0)
      ADD_FAILURE() << "cannot read the renderer's pixels: " << SDL_GetError();
    return shown;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(screen.window());
  if (!surface) {
    ADD_FAILURE() << "the window has neither a renderer nor a surface";
    return shown;
  }
  shown.w = surface->w;
  shown.h = surface->h;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      std::uint8_t r = 0, g = 0, b = 0;
      SDL_GetRGB(static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x],
                 surface->format, &r, &g, &b);
      shown.pixels.push_back(std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b);
    }
  return shown;
}

class SdlScreenTest : public ::testing::TestWithParam<Shape> {
 protected:
  static void SetUpTestSuite() { SDL_setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0); }
  SdlScreenTest() {
    SDL_Init(SDL_INIT_VIDEO);
    screen = Open();
  }
  ~SdlScreenTest() override {
    screen.reset();
    SDL_Quit();
    test::UnsetVariable("SDL_FRAMEBUFFER_ACCELERATION");
  }

  std::unique_ptr<SdlScreen> Open() {
    // The player's way of asking for the renderer.
    if (GetParam().renderer) test::SetVariable("SDL_FRAMEBUFFER_ACCELERATION", "1");
    auto opened = std::make_unique<SdlScreen>("test", GetParam().aspect, GetParam().scale, false);
    EXPECT_STREQ(opened->drawing(), GetParam().renderer ? "renderer" : "surface");
    return opened;
  }

  // In whole-factor shapes: every frame pixel's whole block in the window,
  // and the black around it.
  void ExpectBlocks(const Frame& frame, const char* when) {
    const Shown shown = ReadWindow(*screen);
    const host::Placement place = host::PlacePicture(shown.w, shown.h, GetParam().aspect);
    if (!place.exact) return;
    int wrong = 0;
    for (int y = 0; y < shown.h; ++y)
      for (int x = 0; x < shown.w; ++x) {
        const int fx = (x - place.dest.x) / place.wholeX, fy = (y - place.dest.y) / place.wholeY;
        std::uint32_t want = 0;
        if (x >= place.dest.x && y >= place.dest.y && fx < Frame::kWidth && fy < Frame::kHeight) {
          const Rgb6 c = frame.palette[frame.At(fx, fy)];
          want = std::uint32_t{Expand6To8(c.r)} << 16 | std::uint32_t{Expand6To8(c.g)} << 8 |
                 Expand6To8(c.b);
        }
        if (shown.pixels[static_cast<std::size_t>(y * shown.w + x)] != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "window pixels that differ from the frame " << when;
  }

  // Any shape: the window after partial updates is what a new window shows
  // that drew the frame once.
  void ExpectAsDrawnWhole(const Frame& frame, const char* when) {
    const Shown shown = ReadWindow(*screen);
    std::unique_ptr<SdlScreen> fresh = Open();
    SDL_SetWindowSize(fresh->window(), shown.w, shown.h);
    ASSERT_TRUE(fresh->Show(frame));
    const Shown whole = ReadWindow(*fresh);
    ASSERT_EQ(shown.w, whole.w);
    ASSERT_EQ(shown.h, whole.h);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < shown.pixels.size(); ++i)
      if (shown.pixels[i] != whole.pixels[i]) ++wrong;
    EXPECT_EQ(wrong, 0u) << "pixels that differ from a whole drawing " << when;
  }

  std::unique_ptr<SdlScreen> screen;
};

TEST_P(SdlScreenTest, PartialUpdatesLeaveTheWholeFrameOnShow) {
  Frame frame;
  for (int i = 0; i < Frame::kVisibleBytes; ++i)
    frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 251);
  EXPECT_TRUE(screen->Show(frame));
  ExpectBlocks(frame, "at first");
  EXPECT_FALSE(screen->Show(frame)) << "nothing changed, nothing sent";

  // A skater moving along, each step drawn alone, then the corners.
  for (int x : {0, 2, 150, 298}) {
    for (int y = 100; y < 140; ++y)
      for (int dx = 0; dx < 22; ++dx) frame.At(x + dx, y) = static_cast<std::uint8_t>(x + 3);
    EXPECT_TRUE(screen->Show(frame));
  }
  for (const auto& [x, y] : {std::pair{0, 0}, {319, 199}, {319, 0}, {0, 199}}) {
    frame.At(x, y) = static_cast<std::uint8_t>(x + y + 1);
    EXPECT_TRUE(screen->Show(frame));
  }
  ExpectBlocks(frame, "after small changes");
  ExpectAsDrawnWhole(frame, "after small changes");

  frame.palette[5] = {63, 0, 40};  // every pixel of colour 5 changes with no byte changed
  EXPECT_TRUE(screen->Show(frame));
  ExpectBlocks(frame, "after a palette change");

  screen->Invalidate();
  EXPECT_TRUE(screen->Show(frame)) << "a lost window is drawn again whole";
}

// A new size gives the picture a new place: nothing of the old one stays.
TEST_P(SdlScreenTest, ANewSizeIsDrawnWholeInItsNewPlace) {
  Frame frame;
  for (int i = 0; i < Frame::kVisibleBytes; ++i)
    frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i / 320 + i % 7);
  ASSERT_TRUE(screen->Show(frame));
  SDL_SetWindowSize(screen->window(), 1000, 700);
  screen->Invalidate();  // as the window's size-changed event does
  frame.At(10, 10) = 200;
  ASSERT_TRUE(screen->Show(frame));
  const Shown shown = ReadWindow(*screen);
  EXPECT_EQ(shown.w, 1000);
  EXPECT_EQ(shown.h, 700);
  ExpectAsDrawnWhole(frame, "after a resize");
}

INSTANTIATE_TEST_SUITE_P(Shapes, SdlScreenTest, ::testing::ValuesIn(kShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

// SDL's own variable chooses the renderer, by "1" or by a driver's name.
TEST(ChooseDrawing, ReadsSdlsFramebufferAccelerationVariable) {
  struct Asked {
    const char* value;  // nullptr: not set
    bool renderer;
    const char* driver;
  };
  const Asked kAsked[] = {{nullptr, false, ""}, {"0", false, ""},   {"false", false, ""},
                          {"1", true, ""},      {"true", true, ""}, {"software", true, "software"}};
  for (const Asked& a : kAsked) {
    SCOPED_TRACE(a.value ? a.value : "(not set)");
    if (a.value)
      test::SetVariable("SDL_FRAMEBUFFER_ACCELERATION", a.value);
    else
      test::UnsetVariable("SDL_FRAMEBUFFER_ACCELERATION");
    const Drawing drawing = ChooseDrawing();
    EXPECT_EQ(drawing.renderer, a.renderer);
    EXPECT_EQ(drawing.driver, a.driver);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0")
        << "SDL's own texture fallback stays off";
  }
  test::UnsetVariable("SDL_FRAMEBUFFER_ACCELERATION");
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

}  // namespace
}  // namespace zwerk::sdl
