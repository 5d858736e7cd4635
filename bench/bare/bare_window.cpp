// The floor under the window's cost: a bare SDL2 program that does only what
// the game's window must do and nothing of the game. It opens a window as the
// game does and, until it is ended (SIGTERM),
//
//   ride N W H   at every Nth refresh of 70.086 Hz sleeps to that moment,
//                asks SDL for events, writes a W x H rectangle of the window's
//                pixels, two frame pixels on from the last, and sends only it
//                to the display;
//   wait         draws the window once, then sleeps on the display server's
//                connection, looking at the clock once a second, as a menu
//                waiting for a key does.
//
// bench/window_wakeups.py measures it beside the game in the same X server.
//
//   zwerk-bare-window WIDTHxHEIGHT ride N W H | WIDTHxHEIGHT wait
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
constexpr double kRefreshHz = 70.086;
// The game's window scales a frame pixel to 5 by 6 of these at 1600x1200.
constexpr int kStepPixels = 2 * 5;

volatile std::sig_atomic_t ended = 0;

std::int64_t Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * kSecond + ts.tv_nsec;
}

void SleepUntil(std::int64_t moment) {
  const timespec until{static_cast<time_t>(moment / kSecond), static_cast<long>(moment % kSecond)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR && !ended) {
  }
}

int Usage() {
  std::fprintf(stderr, "usage: zwerk-bare-window WIDTHxHEIGHT ride N W H | WIDTHxHEIGHT wait\n");
  return 2;
}

void Fill(SDL_Surface* surface, SDL_Rect r, std::uint32_t colour) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    auto* row = static_cast<std::uint32_t*>(surface->pixels) +
                static_cast<std::ptrdiff_t>(y) * (surface->pitch / 4);
    std::fill_n(row + r.x, r.w, colour);
  }
}

void Ride(SDL_Window* window, int refreshes, int w, int h) {
  const auto period = static_cast<std::int64_t>(refreshes * kSecond / kRefreshHz);
  std::int64_t next = Now();
  int x = 0;
  std::uint32_t colour = 0;
  while (!ended) {
    next += period;
    SleepUntil(next);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) ended = 1;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w < w + kStepPixels || surface->h < h) continue;
    x = (x + kStepPixels) % (surface->w - w);
    SDL_Rect r{x, (surface->h - h) / 2, w + kStepPixels, h};  // the old place and the new
    colour += 0x010203;
    Fill(surface, r, colour);
    SDL_UpdateWindowSurfaceRects(window, &r, 1);
  }
}

void Wait(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface) {
    Fill(surface, {0, 0, surface->w, surface->h}, 0x203040);
    SDL_UpdateWindowSurface(window);
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  int fd = -1;
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    fd = ConnectionNumber(info.info.x11.display);
  while (!ended) {
    pollfd server{fd, POLLIN, 0};
    const timespec second{1, 0};
    ppoll(&server, fd >= 0 ? 1 : 0, &second, nullptr);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) ended = 1;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc < 3 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
    return Usage();
  const bool ride = std::strcmp(argv[2], "ride") == 0;
  if (!ride && std::strcmp(argv[2], "wait") != 0) return Usage();
  int refreshes = 0, w = 0, h = 0;
  if (ride && (argc != 6 || (refreshes = std::atoi(argv[3])) <= 0 ||
               (w = std::atoi(argv[4])) <= 0 || (h = std::atoi(argv[5])) <= 0))
    return Usage();
  if (!ride && argc != 3) return Usage();

  std::signal(SIGTERM, [](int) { ended = 1; });
  // As the game's window: its own surface, not one backed by a texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "zwerk-bare-window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", 0, 0, width, height,
                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "zwerk-bare-window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  if (ride)
    Ride(window, refreshes, w, h);
  else
    Wait(window);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
