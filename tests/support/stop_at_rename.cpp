// Loaded with LD_PRELOAD: the program stops (SIGSTOP) inside its first
// rename() onto a file named as ZWERK_STOP_AT_RENAME says, just before the
// file lands, as a save stalled at its last step does; SIGCONT lets it go on.
#include <dlfcn.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

extern "C" int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  static bool stopped = false;
  const char* name = std::getenv("ZWERK_STOP_AT_RENAME");
  const char* slash = std::strrchr(to, '/');
  if (name && !stopped && std::strcmp(slash ? slash + 1 : to, name) == 0) {
    stopped = true;
    std::raise(SIGSTOP);
  }
  return real(from, to);
}
