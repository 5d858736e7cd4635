#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include <cstring>
#include <vector>

#include "host/sdl/x11_desktop.h"

namespace zwerk::sdl {
namespace {

// The X libraries are SDL's, loaded when it runs on X11: taken from there,
// so that the game needs them only where SDL does.
struct Xlib {
  decltype(&::XOpenDisplay) open = nullptr;
  decltype(&::XCloseDisplay) close = nullptr;
  decltype(&::XInternAtom) atom = nullptr;
  decltype(&::XGetWindowProperty) property = nullptr;
  decltype(&::XFree) free = nullptr;
  decltype(&::XSetErrorHandler) onError = nullptr;
  decltype(&::XSync) sync = nullptr;
  decltype(&::XRRGetMonitors) monitors = nullptr;
  decltype(&::XRRFreeMonitors) freeMonitors = nullptr;

  bool Load() {
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    void* randr = ::dlopen("libXrandr.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!x11 || !randr) return false;
    const auto take = [](void* lib, auto& into, const char* name) {
      into = reinterpret_cast<std::remove_reference_t<decltype(into)>>(::dlsym(lib, name));
      return into != nullptr;
    };
    return take(x11, open, "XOpenDisplay") && take(x11, close, "XCloseDisplay") &&
           take(x11, atom, "XInternAtom") && take(x11, property, "XGetWindowProperty") &&
           take(x11, free, "XFree") && take(x11, onError, "XSetErrorHandler") &&
           take(x11, sync, "XSync") && take(randr, monitors, "XRRGetMonitors") &&
           take(randr, freeMonitors, "XRRFreeMonitors");
  }
};

// A panel gone between the list and its struts is not the game's window
// lost (host/sdl/window_loss.h): this connection's errors are passed over.
int PassOver(Display*, XErrorEvent*) { return 0; }

// Up to `count` 32-bit values of a property (Xlib hands them as longs).
std::vector<long> Values(const Xlib& x, Display* d, Window w, const char* name, Atom type,
                         long count) {
  Atom actualType = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (x.property(d, w, x.atom(d, name, False), 0, count, False, type, &actualType, &format, &items,
                 &after, &data) == Success &&
      data && format == 32 && actualType == type) {
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + items);
  }
  if (data) x.free(data);
  return values;
}

Desktop Read(const Xlib& x, Display* d) {
  Desktop desk;
  const Window root = DefaultRootWindow(d);
  desk.width = DisplayWidth(d, DefaultScreen(d));
  desk.height = DisplayHeight(d, DefaultScreen(d));
  // Without a primary monitor, the one at the corner of SDL's first display.
  SDL_Rect first{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &first);
  bool primary = false;
  int count = 0;
  if (XRRMonitorInfo* m = x.monitors(d, root, True, &count)) {
    for (int i = 0; i < count; ++i) {
      const host::Rect r{m[i].x, m[i].y, m[i].width, m[i].height};
      const bool corner =
          first.x >= r.x && first.x < r.x + r.w && first.y >= r.y && first.y < r.y + r.h;
      if (m[i].primary || (corner && !primary))
        desk.primary = static_cast<int>(desk.monitors.size());
      primary = primary || m[i].primary;
      desk.monitors.push_back(r);
    }
    x.freeMonitors(m);
  }
  for (const long id : Values(x, d, root, "_NET_CLIENT_LIST", XA_WINDOW, 4096)) {
    const Window w = static_cast<Window>(id);
    std::vector<long> v = Values(x, d, w, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL, 12);
    if (v.size() < 12) {
      v = Values(x, d, w, "_NET_WM_STRUT", XA_CARDINAL, 4);
      if (v.size() < 4) continue;
      // The old form reserves the whole of each edge.
      v.resize(12);
      v[5] = v[7] = desk.height - 1;
      v[9] = v[11] = desk.width - 1;
    }
    const auto at = [&v](int i) { return static_cast<int>(v[i]); };
    desk.struts.push_back(
        {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10), at(11)});
  }
  return desk;
}

}  // namespace

std::optional<Desktop> ReadX11Desktop() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return std::nullopt;
  Xlib x;
  if (!x.Load()) return std::nullopt;
  Display* d = x.open(nullptr);
  if (!d) return std::nullopt;
  const auto previous = x.onError(PassOver);
  Desktop desk = Read(x, d);
  x.sync(d, False);
  x.onError(previous);
  x.close(d);
  if (desk.monitors.empty()) return std::nullopt;
  return desk;
}

}  // namespace zwerk::sdl
