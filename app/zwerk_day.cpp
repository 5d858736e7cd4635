// The game in a window, reading its data from the folder it is started in.
#include <exception>
#include <iostream>
#include <memory>

#include "device/device.h"
#include "host/sdl/sdl_host.h"
#include "shell/start_up.h"

int main() {
  std::unique_ptr<zwerk::SdlHost> host;
  try {
    host = std::make_unique<zwerk::SdlHost>();
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
    return 1;
  }
  try {
    zwerk::Device device(*host, ".");
    return zwerk::RunGame(device);
  } catch (const zwerk::host::ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& e) {
    std::cerr << "zwerk-day: " << e.what() << '\n';
    return 255;
  }
}
