#include "host/sdl/kept_settings.h"

#include "os/terminal_text.h"
#include "settings/settings.h"
#include "settings/told.h"

namespace zwerk::sdl {

WindowSettings KeptWindowSettings(const settings::WindowOptions& commandLine,
                                  const std::filesystem::path& file, std::ostream& warnings) {
  settings::Settings kept;
  // Told as the player sees it, whatever bytes the path holds.
  const std::string lead = "zwerk-day: " + ForTerminal(file.string(), 4096) + ": ";
  if (!file.empty()) {
    settings::Loaded loaded = settings::LoadSettings(file);
    settings::TellWarnings(warnings, lead, loaded.warnings);
    kept = std::move(loaded.settings);
  }
  const settings::WindowOptions asked = settings::Merged(commandLine, kept);

  WindowSettings window;
  window.aspect = asked.aspect.value_or(window.aspect);
  window.scaling = asked.scaling.value_or(window.scaling);
  window.fullscreen = asked.fullscreen.value_or(false);
  window.scale = asked.scale.value_or(0);
  // A size without a place is opened centred: its place is none that fits.
  if (kept.width && kept.height)
    window.saved = host::Rect{kept.x.value_or(-1'000'000), kept.y.value_or(-1'000'000), *kept.width,
                              *kept.height};
  window.maximised = kept.maximised.value_or(false);
  window.pauseWhenAway = kept.pauseWhenAway;
  window.keys = kept.keys;
  window.buttons = kept.controller;
  if (file.empty()) return window;

  // The choices of this start, the scale excepted (the size kept says it),
  // are kept with the window's last place; what the file gave at the start
  // tells which of them the window changed.
  settings::Settings now = kept;
  now.window = asked;
  now.window.scale.reset();
  window.keepPlace = [file, started = kept, now, lead, &warnings](
                         const host::Rect& place, bool fullscreen, bool maximised) mutable {
    now.x = place.x;
    now.y = place.y;
    now.width = place.w;
    now.height = place.h;
    now.window.fullscreen = fullscreen;
    now.maximised = maximised;
    if (const auto problem = settings::KeepWindow(file, started, now))
      warnings << lead << *problem << '\n';
  };
  return window;
}

}  // namespace zwerk::sdl
