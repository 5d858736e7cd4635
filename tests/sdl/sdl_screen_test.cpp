// The window shows exactly the frame after any run of partial updates.
#include "host/sdl/sdl_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace zwerk::sdl {
namespace {

class SdlScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SDL_setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0); }
  SdlScreenTest() { SDL_Init(SDL_INIT_VIDEO); }
  ~SdlScreenTest() override { SDL_Quit(); }

  // Every frame pixel's whole block in the window, and the black around it.
  void ExpectWindowShows(const Frame& frame, const char* when) {
    SDL_Surface* surface = SDL_GetWindowSurface(screen->window());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    const int f = std::min(surface->w / Frame::kWidth, surface->h / Frame::kHeight);
    const int ox = (surface->w - Frame::kWidth * f) / 2, oy = (surface->h - Frame::kHeight * f) / 2;
    const auto at = [&](int x, int y) {
      return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    };
    int wrong = 0;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const int fx = (x - ox) / f, fy = (y - oy) / f;
        std::uint32_t want = SDL_MapRGB(surface->format, 0, 0, 0);
        if (x >= ox && y >= oy && fx < Frame::kWidth && fy < Frame::kHeight) {
          const Rgb6 c = frame.palette[frame.At(fx, fy)];
          want = SDL_MapRGB(surface->format, Expand6To8(c.r), Expand6To8(c.g), Expand6To8(c.b));
        }
        if (at(x, y) != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "window pixels that differ from the frame " << when;
  }

  std::unique_ptr<SdlScreen> screen =
      std::make_unique<SdlScreen>("test", host::Aspect::kSquare, 0, false);
};

TEST_F(SdlScreenTest, PartialUpdatesLeaveTheWholeFrameOnShow) {
  Frame frame;
  for (int i = 0; i < Frame::kVisibleBytes; ++i)
    frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 251);
  EXPECT_TRUE(screen->Show(frame));
  ExpectWindowShows(frame, "at first");
  EXPECT_FALSE(screen->Show(frame)) << "nothing changed, nothing sent";

  // A skater moving along, corners and edges included.
  for (int x : {0, 2, 150, 298}) {
    for (int y = 100; y < 140; ++y)
      for (int dx = 0; dx < 22; ++dx) frame.At(x + dx, y) = static_cast<std::uint8_t>(x + 3);
    frame.At(319, 199) = static_cast<std::uint8_t>(x);
    EXPECT_TRUE(screen->Show(frame));
  }
  ExpectWindowShows(frame, "after small changes");

  frame.palette[5] = {63, 0, 40};  // every pixel of colour 5 changes with no byte changed
  EXPECT_TRUE(screen->Show(frame));
  ExpectWindowShows(frame, "after a palette change");

  screen->Invalidate();
  EXPECT_TRUE(screen->Show(frame)) << "a lost window is drawn again whole";
}

}  // namespace
}  // namespace zwerk::sdl
