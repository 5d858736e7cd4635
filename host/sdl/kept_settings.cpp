/*
 * Combines the command line with the settings file into the window's settings, and hands over a
 * callback that saves the place and choices. SdlHost calls it when the window is destroyed. With
 * no file name the defaults stand in for the file and the callback stays unset.
 */
#include "host/sdl/kept_settings.h"

#include "settings/settings.h"

namespace zwerk::sdl {

WindowSettings KeptWindowSettings(const launch::WindowOptions& commandLine,
                                  const std::filesystem::path& file, std::ostream& warnings) {
  settings::Settings kept;
  if (!file.empty()) {
    settings::Loaded loaded = settings::LoadSettings(file);
    for (const std::string& w : loaded.warnings)
      warnings << "zwerk-day: " << file.string() << ": " << w << '\n';
    kept = std::move(loaded.settings);
  }
  const launch::WindowOptions asked = settings::Merged(commandLine, kept);

  WindowSettings window;
  if (asked.aspect)
    window.aspect = *asked.aspect == launch::PixelAspect::kSquare ? host::Aspect::kSquare
                                                                  : host::Aspect::kFourThree;
  if (asked.scaling == launch::Scaling::kWholeFactors) window.fill = host::Fill::kWholeFactors;
  window.fullscreen = asked.fullscreen.value_or(false);
  window.scale = asked.scale.value_or(0);
  // A size without a place is opened centred: its place is none that fits.
  if (kept.width && kept.height)
    window.saved = host::Rect{kept.x.value_or(-1'000'000), kept.y.value_or(-1'000'000), *kept.width,
                              *kept.height};
  // These three come from the file alone, not from the merged options.
  window.pauseWhenAway = kept.pauseWhenAway;
  window.keys = kept.keys;
  window.buttons = kept.controller;
  if (file.empty()) return window;

  // The choices of this start, the scale excepted (the size kept says it).
  kept.window = asked;
  // Otherwise the next start would find a scale, which PlanWindow puts before the saved size.
  kept.window.scale.reset();
  // The callback owns copies of the file name and settings and changes its own copy. It holds
  // `warnings` by reference, so that stream must outlive the window settings.
  window.keepPlace = [file, kept, &warnings](const host::Rect& place, bool fullscreen) mutable {
    kept.x = place.x;
    kept.y = place.y;
    kept.width = place.w;
    kept.height = place.h;
    kept.window.fullscreen = fullscreen;
    if (const auto problem = settings::SaveSettings(file, kept))
      warnings << "zwerk-day: the settings were not kept in " << file.string() << ": " << *problem
               << '\n';
  };
  return window;
}

}  // namespace zwerk::sdl
