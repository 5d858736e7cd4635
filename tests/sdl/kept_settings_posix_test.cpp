// A settings file the game did not read whole, or that is no settings file
// of the game's, is never written over at the window's close; a link to a
// real one is written through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <sstream>

#include "host/sdl/kept_settings.h"
#include "tests/support/test_support.h"

namespace zwerk::sdl {
namespace {

namespace fs = std::filesystem;

// Each case puts something different at the settings path, then goes through a start and a close.
// The folder is captured before the start and compared after the close, so a write in either step
// fails the case.
TEST(KeptSettingsPosix, AFileNotReadWholeOrGivingNoSettingIsLeftAsItWasAndSaidOnce) {
  struct Case {
    const char* name;
    // Runs once the zwerk-day folder exists, since a FIFO, link or folder can't be made without
    // its parent.
    std::function<void(const test::TempDir&, const fs::path& file)> make;
    const char* why;
  };
  const std::string remaps = "[keys]\nUp = W\nSpace = P\n";
  const Case cases[] = {
      {"too large",
       [&remaps](const test::TempDir& d, const fs::path&) {
         // The first lines are valid key settings, so the size alone is the reason to refuse this
         // file.
         d.Write("zwerk-day/settings.ini", remaps + std::string(75'000, '#') + "\n");
       },
       "is too large"},
      {"a folder", [](const test::TempDir&, const fs::path& f) { fs::create_directory(f); },
       "cannot be read"},
      {"a FIFO", [](const test::TempDir&, const fs::path& f) { ::mkfifo(f.c_str(), 0644); },
       "cannot be read"},
      {"a link to a device",
       [](const test::TempDir&, const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "cannot be read"},
      {"a link to nothing",
       [](const test::TempDir& d, const fs::path& f) {
         // Writing through this link would create gone.ini, which the folder listing would then
         // show.
         fs::create_symlink(d.path() / "gone.ini", f);
       },
       "cannot be read"},
      {"a link to a notes file",
       [](const test::TempDir& d, const fs::path& f) {
         // It has a section and a NAME = VALUE line, so it parses in part, yet nothing in it names
         // a setting.
         d.Write("notes.txt", "buy milk\n[todo]\nmilk = 2\nexport PATH=$PATH:~/bin\n");
         fs::create_symlink(d.path() / "notes.txt", f);
       },
       "gives the game no setting"},
      {"binary noise",
       [](const test::TempDir& d, const fs::path&) {
         std::string noise;
         // The same bytes on every run: 13, 151, 38 and so on, each from 0 to 250.
         for (int i = 0; i < 3000; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
         d.Write("zwerk-day/settings.ini", noise);
       },
       "gives the game no setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    fs::create_directories(dir.path() / "zwerk-day");
    const fs::path file = dir.path() / "zwerk-day" / "settings.ini";
    c.make(dir, file);
    const auto state = [&dir, &file] {
      std::ostringstream all;
      for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        // symlink_status gives the type of the link itself, where status would follow it.
        all << entry.path().string() << ' ' << static_cast<int>(entry.symlink_status().type());
        // Links are tested first because is_regular_file follows them: the link to notes.txt would
        // otherwise be listed as a plain file. A FIFO or folder gets its type only and is never
        // opened.
        if (entry.is_symlink())
          all << " -> " << fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file()) {
          // Its size and a digest: a 75 KB file's bytes would bury the report.
          const std::string bytes = test::ReadFile(entry.path());
          all << ' ' << bytes.size() << " bytes, " << std::hash<std::string>{}(bytes) << ": "
              << bytes.substr(0, 40);
        }
        all << '\n';
      }
      return all.str();
    };
    const std::string before = state();
    std::ostringstream warnings;
    const WindowSettings w = KeptWindowSettings({}, file, warnings);
    ASSERT_TRUE(w.keepPlace);
    // Start-up may warn too; cutting off this much leaves only what the close adds.
    const std::string atStart = warnings.str();
    w.keepPlace({30, 40, 640, 480}, false, false);
    EXPECT_EQ(state(), before) << "nothing written, moved or left beside it";
    const std::string atClose = warnings.str().substr(atStart.size());
    // The reason must stand right after the file's name: find gives its position, which has to
    // equal the length of that prefix.
    EXPECT_EQ(atClose.find(c.why), ("zwerk-day: " + file.string() + ": ").size()) << atClose;
    EXPECT_NE(atClose.find("; it is left as it is"), std::string::npos) << atClose;
    EXPECT_EQ(std::count(atClose.begin(), atClose.end(), '\n'), 1) << atClose;
  }
}

TEST(KeptSettingsPosix, ALinkToASettingsFileReadWholeIsWrittenThrough) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "zwerk-day");
  fs::create_directories(dir.path() / "dotfiles");
  dir.Write("dotfiles/zwerk.ini", "; kept in my dotfiles\n[window]\nwidth = 800\nheight = 600\n");
  const fs::path file = dir.path() / "zwerk-day" / "settings.ini";
  fs::create_symlink(dir.path() / "dotfiles" / "zwerk.ini", file);
  std::ostringstream warnings;
  const WindowSettings w = KeptWindowSettings({}, file, warnings);
  // The size matches the file's 800 by 600, so only x and y are new and get added to the section.
  w.keepPlace({30, 40, 800, 600}, false, false);
  EXPECT_EQ(warnings.str(), "");
  // Replacing the link itself with a new file would fail here, and dotfiles/zwerk.ini would lack
  // the new place.
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(dir.Read("dotfiles/zwerk.ini"),
            "; kept in my dotfiles\n[window]\nwidth = 800\nheight = 600\nx = 30\ny = 40\n");
}

}  // namespace
}  // namespace zwerk::sdl
