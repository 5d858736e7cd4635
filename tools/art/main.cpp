// zwerk-art: writes the game's data directory and, on request, PNG previews.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "host/window_icon.h"
#include "tools/art/data_set.h"
#include "tools/art/icons.h"
#include "tools/art/preview.h"

// Turns option and directory pairs into up to three output paths, then runs the matching jobs in a
// fixed order: data, icons, previews. An empty path means the job was not requested. Bad usage
// returns 2 before anything is written; an exception from a job skips the later ones and returns
// 1.
int main(int argc, char** argv) {
  const char* const usage = "usage: zwerk-art [--out DIR] [--icons DIR] [--preview DIR]\n";
  std::filesystem::path out, icons, preview;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::filesystem::path* dir = arg == "--out"       ? &out
                                 : arg == "--icons"   ? &icons
                                 : arg == "--preview" ? &preview
                                                      : nullptr;
    // Also guards the argv[++i] below: with "--out" as the sole argument, i is 1 and argc is 2, so
    // usage is printed.
    if (!dir || i + 1 >= argc) {
      std::fprintf(stderr, "%s", usage);
      return 2;
    }
    *dir = argv[++i];
  }
  // Catches a run without arguments, and one whose directories are all empty strings.
  if (out.empty() && icons.empty() && preview.empty()) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  try {
    if (!out.empty()) {
      const zwerk::art::WriteReport r = zwerk::art::WriteDataDirectory(out);
      // Written after the report is filled in, so art_files does not count the icon.
      zwerk::art::WriteWindowIcon(out / zwerk::host::kWindowIconFile);
      std::printf("zwerk-art: %d art files in %s", r.art_files, out.string().c_str());
      for (const std::string& s : r.saved_written) std::printf(", fresh %s", s.c_str());
      for (const std::string& s : r.saved_kept) std::printf(", kept %s", s.c_str());
      std::printf("\n");
    }
    if (!icons.empty()) zwerk::art::WriteIcons(icons);
    if (!preview.empty()) zwerk::art::WritePreviews(preview);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zwerk-art: %s\n", e.what());
    return 1;
  }
  return 0;
}
