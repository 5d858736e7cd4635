// A game carried on a stick: portable.txt beside the program keeps the saves,
// the settings and the screenshots beside it, on every system alike.
#include <gtest/gtest.h>

#include <functional>

#include "launch/game_folders.h"
#include "tests/support/test_support.h"

namespace zwerk::launch {
namespace {

namespace fs = std::filesystem;

// A program unpacked in a folder of its own, and the user's usual folders.
struct Unpacked {
  // Making data also makes the program folder above it, which the cases need for their marker. The
  // user folder is deliberately not made here: the last test takes its absence as proof that
  // nothing was written there.
  Unpacked() { fs::create_directories(program() / "data"); }
  fs::path program() const { return dir.path() / "zwerk-day"; }
  fs::path user() const { return dir.path() / "user"; }
  // Builds a fresh value at every call, so a case can change its copy, such as clearing the
  // executable, without touching another case.
  Surroundings Around() const {
    Surroundings around;
    around.userDataFolder = (user() / "data").string();
    around.userConfigFolder = (user() / "config").string();
    around.userPicturesFolder = (user() / "pictures").string();
    around.executable = program() / "zwerk-day.exe";
    return around;
  }
  test::TempDir dir;
};

TEST(PortableFolders, AMarkerBesideTheProgramKeepsSavesSettingsAndScreenshotsBesideIt) {
  struct Case {
    const char* what;
    std::function<void(const Unpacked&, GameOptions&, Surroundings&)> set;
    bool portable;
    // Left empty in the cases that are not portable. Calling an empty std::function throws, so the
    // loop calls it in the portable branch alone.
    std::function<fs::path(const Unpacked&)> save;  // with the marker
  };
  const auto beside = [](const Unpacked& u) { return u.program() / "saves"; };
  const Case cases[] = {
      {"an empty marker",
       [](const Unpacked& u, GameOptions&, Surroundings&) {
         u.dir.Write("zwerk-day/portable.txt", "");
       },
       true, beside},
      {"a marker with words in it",
       [](const Unpacked& u, GameOptions&, Surroundings&) {
         u.dir.Write("zwerk-day/portable.txt", "keep it all here\r\n");
       },
       true, beside},
      {"--save-dir still wins for the saves",
       [](const Unpacked& u, GameOptions& o, Surroundings&) {
         u.dir.Write("zwerk-day/portable.txt", "");
         // Moves the saves and nothing else: the loop still expects the screenshots and the
         // settings beside the program for this case.
         o.saveDir = u.dir.path() / "elsewhere";
       },
       true, [](const Unpacked& u) { return u.dir.path() / "elsewhere"; }},
      {"no marker", [](const Unpacked&, GameOptions&, Surroundings&) {}, false, {}},
      {"a folder of that name is no marker",
       [](const Unpacked& u, GameOptions&, Surroundings&) {
         fs::create_directories(u.program() / "portable.txt");
       },
       false,
       {}},
      {"a marker in the current folder, the program's own unknown",
       [](const Unpacked& u, GameOptions&, Surroundings& a) {
         u.dir.Write("zwerk-day/portable.txt", "");
         fs::current_path(u.program());
         // With the program's path gone, the marker could be found only through the current
         // folder. The user's folders are expected, so a marker there must not count.
         a.executable.clear();
       },
       false,
       {}},
  };
  // The current folder is shared by the whole process and one case changes it, so it is remembered
  // here and set again after every case.
  const fs::path before = fs::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unpacked u;
    GameOptions options;
    Surroundings around = u.Around();
    // Has to run before the folders are looked for, since it writes the marker and edits the
    // options and surroundings that the search reads.
    c.set(u, options, around);
    const GameFolders folders = FindGameFolders(options, around);
    if (c.portable) {
      EXPECT_EQ(folders.save, c.save(u));
      EXPECT_EQ(folders.screenshots, u.program() / "screenshots");
      EXPECT_EQ(SettingsFile(around), u.program() / "settings.ini");
    } else {
      // Without a marker the three places are separate, and each gets a zwerk-day folder of its
      // own below the user's: data/zwerk-day for the saves, pictures/zwerk-day and
      // config/zwerk-day for the rest.
      EXPECT_EQ(folders.save, u.user() / "data" / "zwerk-day");
      EXPECT_EQ(folders.screenshots, u.user() / "pictures" / "zwerk-day");
      EXPECT_EQ(SettingsFile(around), u.user() / "config" / "zwerk-day" / "settings.ini");
    }
    // Done while u still exists, so that the process has left its folder before u ends with this
    // round of the loop.
    fs::current_path(before);
  }
}

TEST(PortableFolders, AFirstStartMakesTheSaveFolderBesideTheProgram) {
  Unpacked u;
  u.dir.Write("zwerk-day/portable.txt", "");
  u.dir.Write("zwerk-day/data/state._dt", " 0             0 \r\n");
  u.dir.Write("zwerk-day/data/hs._dt",
              " 0             0             0             0             0 \r\n");
  GameOptions options;
  options.dataDir = u.program() / "data";
  const GameFolders folders = FindGameFolders(options, u.Around());
  // An empty optional means that the folder was prepared without a complaint. The files are then
  // compared with those in data, blanks and line ends included.
  EXPECT_EQ(PrepareSaveFolder(folders), std::nullopt);
  for (const char* name : {"state._dt", "hs._dt"})
    EXPECT_EQ(u.dir.Read(std::string("zwerk-day/saves/") + name),
              u.dir.Read(std::string("zwerk-day/data/") + name))
        << name;
  EXPECT_FALSE(fs::exists(u.user())) << "nothing in the user's own folders";
}

}  // namespace
}  // namespace zwerk::launch
