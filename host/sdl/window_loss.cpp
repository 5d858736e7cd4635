#include "host/sdl/window_loss.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

namespace zwerk::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

// Xlib calls its error handler with no way to pass state: these are the
// handler's, set once when the window opens.
ErrorHandler previous = nullptr;
volatile bool lost = false;

int OnError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    lost = true;
    return 0;
  }
  return previous ? previous(display, error) : 0;
}

}  // namespace

void WatchForWindowLoss() {
  static bool watching = false;
  if (watching) return;
  // The library SDL loads next is this same one, kept loaded from here on.
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
  if (!x11) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(::dlsym(x11, "XSetErrorHandler"))) {
    previous = set(OnError);
    watching = true;
  }
}

bool WindowLost() { return lost; }

#else

void WatchForWindowLoss() {}
bool WindowLost() { return false; }

#endif

}  // namespace zwerk::sdl
