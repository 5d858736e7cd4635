// Where the art and the saved files are found, and the save folder's first start.
#include "launch/game_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace zwerk::launch {
namespace {

namespace fs = std::filesystem;

// An install of the game under a temporary prefix, and a user's home.
struct Installed {
  Installed() {
    fs::create_directories(prefix() / "bin");
    fs::create_directories(share());
    fs::create_directories(prefix() / "bin" / "data");
    fs::create_directories(home());
  }
  fs::path prefix() const { return dir.path() / "prefix"; }
  fs::path share() const { return prefix() / "share" / "zwerk-day"; }
  fs::path home() const { return dir.path() / "home"; }
  Surroundings Around() const {
    Surroundings around;
    around.home = home().string();
    around.executable = prefix() / "bin" / "zwerk-day";
    return around;
  }
  test::TempDir dir;
};

TEST(GameFolders, TheArtFolderIsTheFirstOfCommandLineVariableInstallAndBuildFolder) {
  struct Case {
    const char* what;
    std::function<void(const Installed&, GameOptions&, Surroundings&)> set;
    std::function<fs::path(const Installed&)> art;
  };
  const Case cases[] = {
      {"the install's share folder", [](const Installed&, GameOptions&, Surroundings&) {},
       [](const Installed& i) { return i.share(); }},
      {"the same from a distribution's games folder",
       [](const Installed& i, GameOptions&, Surroundings& a) {
         a.executable = i.prefix() / "games" / "zwerk-day";
       },
       [](const Installed& i) { return i.share(); }},
      {"--data before everything",
       [](const Installed& i, GameOptions& o, Surroundings& a) {
         o.dataDir = i.home();
         a.dataDirVariable = "/elsewhere";
       },
       [](const Installed& i) { return i.home(); }},
      {"the variable before the install",
       [](const Installed&, GameOptions&, Surroundings& a) { a.dataDirVariable = "/elsewhere"; },
       [](const Installed&) { return fs::path("/elsewhere"); }},
      {"an empty variable counts as unset",
       [](const Installed&, GameOptions&, Surroundings& a) { a.dataDirVariable = ""; },
       [](const Installed& i) { return i.share(); }},
      {"a build folder: data beside the program",
       [](const Installed& i, GameOptions&, Surroundings&) { fs::remove_all(i.share()); },
       [](const Installed& i) { return i.prefix() / "bin" / "data"; }},
      {"a relative --data is made absolute",
       [](const Installed& i, GameOptions& o, Surroundings&) {
         fs::current_path(i.prefix());
         o.dataDir = "bin/../bin/data";
       },
       [](const Installed& i) { return i.prefix() / "bin" / "data"; }},
  };
  const fs::path before = fs::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Installed installed;
    GameOptions options;
    Surroundings around = installed.Around();
    c.set(installed, options, around);
    EXPECT_EQ(FindGameFolders(options, around).art, c.art(installed));
    fs::current_path(before);
  }
}

TEST(GameFolders, TheSaveFolderIsTheCommandLinesElseTheUsersDataFolder) {
  struct Case {
    const char* what;
    std::optional<std::string> saveDir, xdgDataHome, home;
    std::optional<fs::path> save;  // none: refused
  };
  const Case cases[] = {
      {"home", {}, {}, "/home/p", "/home/p/.local/share/zwerk-day"},
      {"XDG_DATA_HOME", {}, "/data/p", "/home/p", "/data/p/zwerk-day"},
      {"--save-dir first", "/saves", "/data/p", "/home/p", "/saves"},
      {"a relative XDG_DATA_HOME is ignored",
       {},
       "data",
       "/home/p",
       "/home/p/.local/share/zwerk-day"},
      {"an empty XDG_DATA_HOME is ignored", {}, "", "/home/p", "/home/p/.local/share/zwerk-day"},
      {"no home, only XDG_DATA_HOME", {}, "/data/p", {}, "/data/p/zwerk-day"},
      {"nothing to name it by", {}, {}, {}, std::nullopt},
      {"an empty home", {}, {}, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameOptions options;
    if (c.saveDir) options.saveDir = *c.saveDir;
    Surroundings around;
    around.xdgDataHome = c.xdgDataHome;
    around.home = c.home;
    if (c.save) {
      EXPECT_EQ(FindGameFolders(options, around).save, *c.save);
    } else {
      EXPECT_THROW(FindGameFolders(options, around), UsageError);
    }
  }
}

TEST(GameFolders, ScreenshotsGoToThePicturesFolderElseBesideTheSaves) {
  struct Case {
    std::optional<std::string> pictures;
    fs::path want;
  };
  const Case cases[] = {
      {"/home/p/Pictures", "/home/p/Pictures/zwerk-day"},
      {{}, "/saves/screenshots"},
      {"Pictures", "/saves/screenshots"},  // relative: ignored like the other base folders
      {"", "/saves/screenshots"},
  };
  for (const Case& c : cases) {
    GameOptions options;
    options.saveDir = "/saves";
    Surroundings around;
    around.xdgPicturesDir = c.pictures;
    EXPECT_EQ(FindGameFolders(options, around).screenshots, c.want) << c.pictures.value_or("unset");
  }
}

TEST(GameFolders, DataNamingNoFolderIsABadCommandLine) {
  Installed installed;
  GameOptions options;
  for (const fs::path& bad : {installed.dir.path() / "missing", installed.prefix() / "bin" / "x"}) {
    if (bad.filename() == "x") installed.dir.Write("prefix/bin/x", "a file");
    options.dataDir = bad;
    try {
      FindGameFolders(options, installed.Around());
      ADD_FAILURE() << bad << " accepted";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
    }
  }
}

// An art folder with the fresh saved files, and a save folder still to be made.
struct FirstStart {
  FirstStart() {
    art.Write("state._dt", " 0             0 \r\n");
    art.Write("hs._dt", " 0             0             0             0             0 \r\n");
    folders = {art.path(), home.path() / ".local" / "share" / "zwerk-day", {}};
  }
  std::vector<std::string> SaveFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folders.save))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TempDir art, home;
  GameFolders folders;
};

TEST(SaveFolder, AFirstStartMakesTheFolderAndCopiesTheFreshFilesByteForByte) {
  FirstStart s;
  EXPECT_EQ(PrepareSaveFolder(s.folders), std::nullopt);
  EXPECT_EQ(s.SaveFolderNames(), (std::vector<std::string>{"hs._dt", "state._dt"}))
      << "nothing else, no temporary file";
  for (const char* name : {"state._dt", "hs._dt"})
    EXPECT_EQ(s.home.Read(std::string(".local/share/zwerk-day/") + name), s.art.Read(name));
  EXPECT_EQ(PrepareSaveFolder(s.folders), std::nullopt) << "a second start finds all in place";
}

TEST(SaveFolder, AnExistingSavedFileIsNeverReplaced) {
  FirstStart s;
  fs::create_directories(s.folders.save);
  s.home.Write(".local/share/zwerk-day/state._dt", " 1 1\r\n");
  // A link the player made, even one that leads nowhere, is theirs too.
  fs::create_symlink("/nowhere/hs._dt", s.folders.save / "hs._dt");
  EXPECT_EQ(PrepareSaveFolder(s.folders), std::nullopt);
  EXPECT_EQ(s.home.Read(".local/share/zwerk-day/state._dt"), " 1 1\r\n");
  EXPECT_EQ(fs::read_symlink(s.folders.save / "hs._dt"), "/nowhere/hs._dt");
  EXPECT_EQ(s.SaveFolderNames(), (std::vector<std::string>{"hs._dt", "state._dt"}));

  // Only the missing one is made.
  fs::remove(s.folders.save / "hs._dt");
  EXPECT_EQ(PrepareSaveFolder(s.folders), std::nullopt);
  EXPECT_EQ(s.home.Read(".local/share/zwerk-day/hs._dt"), s.art.Read("hs._dt"));
  EXPECT_EQ(s.home.Read(".local/share/zwerk-day/state._dt"), " 1 1\r\n");
}

TEST(SaveFolder, ProblemsNameTheirCauseAndPlace) {
  struct Case {
    const char* what;
    std::function<void(FirstStart&)> spoil;
    const char* cause;
    std::function<fs::path(const FirstStart&)> place;
  };
  const Case cases[] = {
      {"a file where the folder should be",
       [](FirstStart& s) {
         fs::create_directories(s.folders.save.parent_path());
         s.home.Write(".local/share/zwerk-day", "not a folder");
       },
       "Not a directory", [](const FirstStart& s) { return s.folders.save; }},
      {"a file in the way of a folder above it",
       [](FirstStart& s) { s.home.Write(".local", "not a folder"); }, "Not a directory",
       [](const FirstStart& s) { return s.folders.save; }},
      {"no fresh copy in the art folder",
       [](FirstStart& s) { fs::remove(s.art.path() / "hs._dt"); }, "File not found",
       [](const FirstStart& s) { return s.art.path() / "hs._dt"; }},
      {"a FIFO for a fresh copy",
       [](FirstStart& s) {
         fs::remove(s.art.path() / "state._dt");
         ::mkfifo((s.art.path() / "state._dt").c_str(), 0644);
       },
       "Not a regular file", [](const FirstStart& s) { return s.art.path() / "state._dt"; }},
      {"a fresh copy far too large",
       [](FirstStart& s) { s.art.Write("state._dt", std::string(1 << 20, ' ')); }, "File too large",
       [](const FirstStart& s) { return s.art.path() / "state._dt"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FirstStart s;
    c.spoil(s);
    const std::optional<FolderProblem> problem = PrepareSaveFolder(s.folders);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->cause, c.cause);
    EXPECT_EQ(problem->place, c.place(s).string());
  }
}

TEST(SaveFolder, AFolderThePlayerMayNotWriteIsAProblem) {
  FirstStart s;
  fs::create_directories(s.folders.save);
  test::GiveToPlayer(s.folders.save);
  ::chmod(s.folders.save.c_str(), 0555);
  // Permissions do not bind the superuser: run as root, the check is made as
  // an ordinary player.
  const test::ChildResult child = test::InChild([&] {
    test::BecomeThePlayer();
    const std::optional<FolderProblem> problem = PrepareSaveFolder(s.folders);
    return problem ? problem->cause + " | " + problem->place : "no problem";
  });
  ::chmod(s.folders.save.c_str(), 0755);
  ASSERT_TRUE(child.exited) << "signal " << child.status;
  EXPECT_EQ(child.output, "Permission denied | " + s.folders.save.string());
}

}  // namespace
}  // namespace zwerk::launch
