#pragma once
// The window as the command line and the settings file ask for it; when it
// closes, its place and the choices made are written back for the next start.
#include <filesystem>
#include <ostream>

#include "host/sdl/sdl_host.h"
#include "settings/window_options.h"

namespace zwerk::sdl {

// Warnings about the file, one line each, go to `warnings`. No file name:
// nothing is read or kept.
WindowSettings KeptWindowSettings(const settings::WindowOptions& commandLine,
                                  const std::filesystem::path& file, std::ostream& warnings);

}  // namespace zwerk::sdl
