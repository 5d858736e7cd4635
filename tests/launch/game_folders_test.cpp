// Where the art and the saved files are found, and the save folder's first start.
#include "launch/game_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "os/file_io.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace zwerk::launch {
namespace {

namespace fs = std::filesystem;

// An install of the game under a temporary prefix, and a user's home.
struct Installed {
  // Both art candidates are made here, the share folder and bin/data, so a case that wants the
  // second must first remove the first. The program file is not created: Around() only gives its
  // path.
  Installed() {
    fs::create_directories(prefix() / "bin");
    fs::create_directories(share());
    fs::create_directories(prefix() / "bin" / "data");
    fs::create_directories(home());
  }
  fs::path prefix() const { return dir.path() / "prefix"; }
  fs::path share() const { return prefix() / "share" / "zwerk-day"; }
  fs::path home() const { return dir.path() / "home"; }
  // Sets just the home and the program's path and leaves the rest at its defaults, so no variable
  // of the process running the tests can change a result. A case then overrides single fields of
  // the copy it gets.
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
    // Runs after Around(), so it can replace what the install gave. The expected path is a
    // function too, because the temporary folder differs for each case.
    std::function<void(const Installed&, GameOptions&, Surroundings&)> set;
    std::function<fs::path(const Installed&)> art;
  };
  const Case cases[] = {
      {"the install's share folder", [](const Installed&, GameOptions&, Surroundings&) {},
       [](const Installed& i) { return i.share(); }},
      {"the same from a distribution's games folder",
       [](const Installed& i, GameOptions&, Surroundings& a) {
         // The expected share folder is found from the parent of the program's folder:
         // prefix/games/zwerk-day leads to prefix, then to prefix/share/zwerk-day, just as
         // prefix/bin/zwerk-day does.
         a.executable = i.prefix() / "games" / "zwerk-day";
       },
       [](const Installed& i) { return i.share(); }},
      {"--data before everything",
       [](const Installed& i, GameOptions& o, Surroundings& a) {
         // Names a folder that exists, because a --data folder that is missing is refused. The
         // variable's /elsewhere is held to no such rule: the next case expects it back though
         // nothing made it.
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
         // A relative name is resolved against the working directory, so that must be the prefix
         // before the lookup. The expected path has no dots left: prefix/bin/../bin/data comes out
         // as prefix/bin/data.
         fs::current_path(i.prefix());
         o.dataDir = "bin/../bin/data";
       },
       [](const Installed& i) { return i.prefix() / "bin" / "data"; }},
  };
  // The working directory belongs to the whole process and one case changes it, so it is
  // remembered for putting back after each case.
  const fs::path before = fs::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Installed installed;
    GameOptions options;
    Surroundings around = installed.Around();
    c.set(installed, options, around);
    EXPECT_EQ(FindGameFolders(options, around).art, c.art(installed));
    // Done while this case's install still exists, so the next case does not start inside a folder
    // of this one. A failed EXPECT does not skip it, since it lets the test run on.
    fs::current_path(before);
  }
}

TEST(GameFolders, TheSaveFolderIsTheCommandLinesElseTheUsersDataFolder) {
  struct Case {
    const char* what;
    std::optional<std::string> saveDir, xdgDataHome, home;
    // A value is the exact folder expected; nullopt means the lookup must throw UsageError.
    std::optional<fs::path> save;  // none: refused
  };
  // In these rows {} leaves a field unset while "" sets it to an empty text. Both end the same
  // way: an empty or relative XDG_DATA_HOME falls through to the home, and an empty home counts as
  // none.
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
    // No program path is given and no art folder exists, yet the rows with a save folder must not
    // throw. A missing art folder is therefore no reason to refuse the lookup here.
    Surroundings around;
    around.userDataFolder = c.xdgDataHome;
    around.home = c.home;
    if (c.save) {
      EXPECT_EQ(FindGameFolders(options, around).save, *c.save);
    } else {
      // With neither an option, a data folder nor a home the lookup gives up, instead of choosing
      // a place relative to the working directory.
      EXPECT_THROW(FindGameFolders(options, around), UsageError);
    }
  }
}

// The order the rows pin down is an absolute pictures variable, then the XDG_PICTURES_DIR line of
// the user-dirs text, then Pictures in the home, and with no home a screenshots folder in the save
// folder.
TEST(GameFolders, ScreenshotsGoToThePicturesFolderElseBesideTheSaves) {
  struct Case {
    std::optional<std::string> pictures, home, userDirs;
    fs::path want;
  };
  // Holds a comment and the line of another folder. Put before a pictures line it shows that other
  // lines are passed over; alone it shows that the default stays.
  const std::string desktop =
      "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
  // A pictures folder gets zwerk-day added, the fallback in the saves does not. In the file's text
  // $HOME is replaced by the home and \" becomes a plain quote, so "$HOME/My \"Pics\"" gives
  // /home/p/My "Pics". A line may end in \r\n or with the text itself. A relative folder, a
  // missing quote, a longer key or a leading # makes the line not count.
  const Case cases[] = {
      {"/home/p/Pictures", {}, {}, "/home/p/Pictures/zwerk-day"},
      {{}, {}, {}, "/saves/screenshots"},
      {"Pictures", {}, {}, "/saves/screenshots"},  // relative: ignored like the other base folders
      {"", {}, {}, "/saves/screenshots"},
      // The desktop's pictures folder, as user-dirs.dirs names it.
      {{}, "/home/p", {}, "/home/p/Pictures/zwerk-day"},
      {{}, "/home/p", desktop + "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p/Bilder/zwerk-day"},
      {{}, "/home/p", "XDG_PICTURES_DIR=\"/media/pics\"\r\n", "/media/pics/zwerk-day"},
      {{},
       "/home/p",
       "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"",
       "/home/p/My \"Pics\"/zwerk-day"},
      {{}, "/home/p", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p/zwerk-day"},
      // Lines it cannot take leave the default.
      {{}, "/home/p", desktop, "/home/p/Pictures/zwerk-day"},
      {{},
       "/home/p",
       "XDG_PICTURES_DIR=\"Pics\"\nXDG_PICTURES_DIR=$HOME/x\n",
       "/home/p/Pictures/zwerk-day"},
      {{},
       "/home/p",
       "XDG_PICTURES_DIRS=\"/x\"\n# XDG_PICTURES_DIR=\"/y\"\n",
       "/home/p/Pictures/zwerk-day"},
      // The variable wins over the file.
      {"/pics", "/home/p", "XDG_PICTURES_DIR=\"/media/pics\"\n", "/pics/zwerk-day"},
  };
  for (const Case& c : cases) {
    GameOptions options;
    // Given in every row, because the rows without a home would otherwise be refused for lack of a
    // save folder. It also fixes where the fallback must land.
    options.saveDir = "/saves";
    Surroundings around;
    around.userPicturesFolder = c.pictures;
    around.home = c.home;
    around.userDirs = c.userDirs;
    EXPECT_EQ(FindGameFolders(options, around).screenshots, c.want)
        << c.pictures.value_or("unset") << " " << c.userDirs.value_or("no user-dirs.dirs");
  }
}

TEST(GameFolders, TheSettingsAreKeptInTheConfigFolder) {
  struct Case {
    std::optional<std::string> config, home;
    fs::path want;
  };
  // A missing place gives an empty path here, not an exception as for the saves. The lookup takes
  // only the surroundings, so no command line option moves the settings file.
  const Case cases[] = {
      {{}, "/home/p", "/home/p/.config/zwerk-day/settings.ini"},
      {"/cfg", "/home/p", "/cfg/zwerk-day/settings.ini"},
      {"cfg", "/home/p", "/home/p/.config/zwerk-day/settings.ini"},  // relative: ignored
      {"/cfg", {}, "/cfg/zwerk-day/settings.ini"},
      {{}, {}, ""},  // nowhere to keep them: none
  };
  for (const Case& c : cases) {
    Surroundings around;
    around.userConfigFolder = c.config;
    around.home = c.home;
    EXPECT_EQ(SettingsFile(around), c.want) << c.config.value_or("unset");
  }
}

// The help text names the places as the rules above choose them.
TEST(GameFolders, TheHelpNamesTheSaveFolderTheSettingsAndThePicturesAsTheyAreChosen) {
  EXPECT_EQ(PlatformFolderNames().saves, "$XDG_DATA_HOME/zwerk-day, else ~/.local/share/zwerk-day");
  // The number 39 is the length of the expected text, so the two must change together. A shorter
  // description makes the comparison fail but is not read past its end, since substr stops there.
  EXPECT_EQ(PlatformFolderNames().settings.substr(0, 39),
            "$XDG_CONFIG_HOME/zwerk-day/settings.ini");
  EXPECT_NE(PlatformFolderNames().settings.find("~/.config/zwerk-day/settings.ini"),
            std::string_view::npos);
  // The piece looked for joins the end of one rule to the start of the next, so it checks their
  // order as well: the user-dirs file comes before ~/Pictures.
  EXPECT_NE(PlatformFolderNames().screenshots.find("user-dirs.dirs; else ~/Pictures"),
            std::string_view::npos);
}

TEST(GameFolders, DataNamingNoFolderIsABadCommandLine) {
  Installed installed;
  GameOptions options;
  // Two ways to be no folder: a name with nothing there, and a name that is a plain file.
  for (const fs::path& bad : {installed.dir.path() / "missing", installed.prefix() / "bin" / "x"}) {
    // The file is written only when its turn comes, just before the lookup that must refuse it.
    if (bad.filename() == "x") installed.dir.Write("prefix/bin/x", "a file");
    options.dataDir = bad;
    try {
      FindGameFolders(options, installed.Around());
      // Reached only if the lookup returned. Without it a bad folder that is accepted would pass
      // unnoticed, because the check in the handler would not run.
      ADD_FAILURE() << bad << " accepted";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
    }
  }
}

// An art folder with the fresh saved files, and a save folder still to be made.
struct FirstStart {
  // The two files differ in length and keep their leading blanks, trailing blank and \r\n, so a
  // copy that trims, converts line ends or mixes up the two would not compare equal.
  FirstStart() {
    art.Write("state._dt", " 0             0 \r\n");
    art.Write("hs._dt", " 0             0             0             0             0 \r\n");
    // Only the path of the save folder is set. Neither it nor .local and share above it exist yet,
    // so a first start has three levels to make.
    folders = {art.path(), home.path() / ".local" / "share" / "zwerk-day", {}, {}};
  }
  // Call it only once the save folder exists, since directory_iterator throws on a missing one.
  // The names are sorted because the iterator promises no order, and names with a leading dot are
  // listed too.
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
  // The result is the problem found, so nullopt means that the folder is ready.
  EXPECT_EQ(PrepareSaveFolder(s.folders), std::nullopt);
  EXPECT_EQ(s.SaveFolderNames(), (std::vector<std::string>{"hs._dt", "state._dt"}))
      << "nothing else, no temporary file";
  for (const char* name : {"state._dt", "hs._dt"})
    EXPECT_EQ(s.home.Read(std::string(".local/share/zwerk-day/") + name), s.art.Read(name));
  EXPECT_EQ(PrepareSaveFolder(s.folders), std::nullopt) << "a second start finds all in place";
}

TEST(SaveFolder, AnExistingSavedFileIsNeverReplaced) {
  FirstStart s;
  // The folder is made by hand so that the player's files are in it before the start under test.
  fs::create_directories(s.folders.save);
  s.home.Write(".local/share/zwerk-day/state._dt", " 1 1\r\n");
  // A link the player made, even one that leads nowhere, is theirs too.
  fs::create_symlink("/nowhere/hs._dt", s.folders.save / "hs._dt");
  EXPECT_EQ(PrepareSaveFolder(s.folders), std::nullopt);
  EXPECT_EQ(s.home.Read(".local/share/zwerk-day/state._dt"), " 1 1\r\n");
  // Reads the link itself and not what it leads to. A check that follows links would take this one
  // for a missing file, and a copy put in its place would make read_symlink throw.
  EXPECT_EQ(fs::read_symlink(s.folders.save / "hs._dt"), "/nowhere/hs._dt");
  EXPECT_EQ(s.SaveFolderNames(), (std::vector<std::string>{"hs._dt", "state._dt"}));

  // Only the missing one is made.
  fs::remove(s.folders.save / "hs._dt");
  // The same folders are prepared again, now with one file present and one missing, to show that
  // each file is decided by itself.
  EXPECT_EQ(PrepareSaveFolder(s.folders), std::nullopt);
  EXPECT_EQ(s.home.Read(".local/share/zwerk-day/hs._dt"), s.art.Read("hs._dt"));
  EXPECT_EQ(s.home.Read(".local/share/zwerk-day/state._dt"), " 1 1\r\n");
}

// A save killed mid-write leaves its fresh file; the next start removes it,
// and only it: what the player keeps there under like names stays.
TEST(SaveFolder, AStartRemovesWhatKilledSavesLeft) {
  FirstStart s;
  fs::create_directories(s.folders.save);
  const fs::path save = s.folders.save;
  std::vector<std::string> left;
  for (const char* name : {"state._dt", "hs._dt"}) {
    // The writer ends with its fresh file half written, as a kill leaves it.
    const test::ChildResult killed = test::InChild([&] {
      fs::path temp;
      // Uses the function that makes the writer's temporary files, so the names left behind have
      // the form the clean-up must know. The child neither closes nor renames the file.
      const int fd = file_io::CreateTemporary(save, name, 0600, temp);
      // The child can report only through the text it returns, so a failure becomes an empty text,
      // which the parent then refuses.
      if (fd < 0 || ::write(fd, "half", 4) != 4) return std::string();
      return temp.filename().string();
    });
    ASSERT_TRUE(killed.exited && !killed.output.empty());
    // Kept in the order of the loop, so left[0] belongs to state._dt and left[1] to hs._dt.
    left.push_back(killed.output);
  }
  // Kept: a file of the player's with a like name, and a folder named as a
  // gone writer's fresh file would be.
  s.home.Write(".local/share/zwerk-day/.state._dt.notes.new", "the player's");
  std::string folder = left[1];
  // Puts a 9 right after the first dash, so a number 3 there would become 93. The name keeps its
  // form but is not that of the file already left, so a folder can be made under it.
  folder.insert(folder.find('-') + 1, "9");  // another count of the same writer
  fs::create_directory(save / folder);
  // Two left files, the player's notes and the folder. It is checked before the start so that the
  // later list cannot come out right merely because something was never made.
  ASSERT_EQ(s.SaveFolderNames().size(), 4u);
  EXPECT_EQ(PrepareSaveFolder(s.folders), std::nullopt);
  // Both left files are gone, the two things to be kept remain, and the two saved files are new,
  // since the folder had none before.
  std::vector<std::string> want = {folder, ".state._dt.notes.new", "hs._dt", "state._dt"};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(s.SaveFolderNames(), want);
}

TEST(SaveFolder, ProblemsNameTheirCauseAndPlace) {
  struct Case {
    const char* what;
    std::function<void(FirstStart&)> spoil;
    const char* cause;
    std::function<fs::path(const FirstStart&)> place;
  };
  // The place tells the two sides apart. Trouble with the save folder, even when a file higher up
  // blocks it, names the save folder; trouble with a fresh copy names that file in the art folder.
  const Case cases[] = {
      {"a file where the folder should be",
       [](FirstStart& s) {
         // Makes the folders above only, which leaves the last name free for a plain file.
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
         // The name must be free first, since mkfifo fails on an existing one. Opening a FIFO to
         // read waits for a writer, so the kind of file has to be found out without such a wait or
         // the start would hang.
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
    // Each case gets new folders, because spoiling them cannot be undone for the next.
    FirstStart s;
    c.spoil(s);
    const std::optional<FolderProblem> problem = PrepareSaveFolder(s.folders);
    // Must be an ASSERT, as the next lines read through the optional.
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->cause, c.cause);
    EXPECT_EQ(problem->place, c.place(s).string());
  }
}

TEST(SaveFolder, AFolderThePlayerMayNotWriteIsAProblem) {
  FirstStart s;
  fs::create_directories(s.folders.save);
  // The folder becomes the player's own, and mode 0555 then takes the write right from its owner
  // as well.
  test::GiveToPlayer(s.folders.save);
  ::chmod(s.folders.save.c_str(), 0555);
  // Permissions do not bind the superuser: run as root, the check is made as
  // an ordinary player.
  const test::ChildResult child = test::InChild([&] {
    // Done in the child, so the test process keeps its own rights and can set the mode back
    // afterwards.
    test::BecomeThePlayer();
    const std::optional<FolderProblem> problem = PrepareSaveFolder(s.folders);
    return problem ? problem->cause + " | " + problem->place : "no problem";
  });
  ::chmod(s.folders.save.c_str(), 0755);
  // Comes after the mode is put back: a failed ASSERT leaves the test at once and would otherwise
  // leave the folder unwritable.
  ASSERT_TRUE(child.exited) << "signal " << child.status;
  EXPECT_EQ(child.output, "Permission denied | " + s.folders.save.string());
}

// A --data or $ZWERK_DATA_DIR that cannot even be looked at (a loop of links,
// a name too long, a folder the player may not enter) is a bad command line
// named on one line, never an abort; a plain missing folder stays as it was.
TEST(GameFolders, AnArtPathThatCannotBeLookedAtIsRefusedOnOneLine) {
  Installed installed;
  const fs::path root = installed.dir.path();
  // The link's target is its own name in the same folder, so following it never ends and the
  // system reports too many links.
  fs::create_symlink("loop", root / "loop");
  // The inner folder has to be made before the mode becomes 0. That mode shuts out the owner too,
  // so the player is refused whoever owns it.
  fs::create_directories(root / "locked" / "x");
  ::chmod((root / "locked").c_str(), 0);
  test::GiveToPlayer(root);
  // The cause is only a piece to look for in the message. A single name of 5,000 characters is far
  // over the 255 bytes that common Linux file systems allow.
  const struct {
    const char* what;
    fs::path path;
    const char* cause;
  } cases[] = {
      {"a loop of links", root / "loop" / "x", "loop"},
      {"a name of 5,000 characters", root / std::string(5000, 'a'), "too long"},
      {"a folder the player may not enter", root / "locked" / "x", "Permission denied"},
      {"controls in a missing name", root / "bad\x1b[2J\nname", "no such folder"},
  };
  for (const auto& c : cases)
    for (const bool variable : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (variable ? " in $ZWERK_DATA_DIR" : " in --data"));
      const test::ChildResult result = test::InChild([&] {
        test::BecomeThePlayer();
        GameOptions options;
        Surroundings around = installed.Around();
        if (variable)
          around.dataDirVariable = c.path.string();
        else
          options.dataDir = c.path;
        // Only UsageError is turned into a usage text. An exception of the file system that
        // slipped through would not match what the parent expects.
        try {
          const GameFolders folders = FindGameFolders(options, around);
          return "found " + folders.art.string();
        } catch (const UsageError& e) {
          return std::string("usage: ") + e.what();
        }
      });
      ASSERT_TRUE(result.exited) << "ended by signal " << result.status;
      // The view makes this a comparison of text; comparing the bare pointer with a literal would
      // compare addresses.
      if (variable && std::string_view(c.cause) == "no such folder") {
        // A variable naming a missing folder is looked up as before: the
        // first file read names it on the fatal-error screen.
        EXPECT_TRUE(result.output.starts_with("found ")) << result.output;
        // The checks below are for refusals. This output holds the path with its control
        // characters unchanged, so it would fail them.
        continue;
      }
      EXPECT_TRUE(result.output.starts_with("usage: ")) << result.output;
      EXPECT_NE(result.output.find(c.cause), std::string::npos) << result.output;
      // The path with a line break and an escape must have been made printable before it went into
      // the message.
      EXPECT_EQ(result.output.find_first_of("\n\r\x1b"), std::string::npos) << result.output;
      // Forces the name of 5,000 characters to be shortened; the bound leaves room for the
      // temporary folder's path and the cause.
      EXPECT_LT(result.output.size(), 400u) << result.output;
    }
  ::chmod((root / "locked").c_str(), 0755);
}

// Unlike a bad --data, this is returned in artProblem and not thrown. The install also has a
// bin/data folder, so the lookup must stop at the share folder it cannot enter and not go on to
// that one.
TEST(GameFolders, AnInstallWhoseArtCannotBeEnteredIsAProblemNamingTheFolder) {
  Installed installed;
  ::chmod((installed.prefix() / "share").c_str(), 0);
  test::GiveToPlayer(installed.dir.path());
  const test::ChildResult result = test::InChild([&] {
    test::BecomeThePlayer();
    const GameFolders folders = FindGameFolders(GameOptions{}, installed.Around());
    if (!folders.artProblem) return "no problem, art " + folders.art.string();
    return folders.artProblem->cause + "|" + folders.artProblem->place;
  });
  ::chmod((installed.prefix() / "share").c_str(), 0755);
  ASSERT_TRUE(result.exited) << "ended by signal " << result.status;
  EXPECT_EQ(result.output, "Permission denied|" + installed.share().string());
}

// Both programs check the save folder at their start: a folder the player may
// not write, or another user's saved file in a shared sticky folder (which no
// move may replace), is named before any ride can be lost to it.
TEST(SaveFolder, AFolderNoSaveCouldBeMadeInIsNamedAtTheStart) {
  if (!test::RunningAsRoot()) GTEST_SKIP() << "needs root to make files of another user";
  const struct {
    const char* what;
    mode_t folderMode;
    bool playersFile;
    const char* cause;  // empty: no problem
    // True when the place reported is the saved file, false when it is the folder.
    bool namesFile;
  } cases[] = {
      {"a folder the player may not write", 0755, true, "Permission denied", false},
      {"another user's file in a sticky folder", 01777, false,
       "Permission denied (another user's file in a shared folder)", true},
      {"the player's own file in a sticky folder", 01777, true, "", false},
      {"another user's file in the player's folder, written by all", 0777, false, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path save = dir.path() / "shared";
    fs::create_directory(save);
    dir.Write("shared/state._dt", " 0             0 \r\n");
    dir.Write("shared/hs._dt", " 0 0 0 0 0\r\n");
    for (const char* name : {"shared/state._dt", "shared/hs._dt"}) {
      ::chmod((dir.path() / name).c_str(), 0666);
      // Files not handed over stay root's, as the folder does in every row, so the folder's mode
      // alone decides what the player may do in it.
      if (c.playersFile) test::GiveToPlayer(dir.path() / name);
    }
    ::chmod(save.c_str(), c.folderMode);
    const test::ChildResult result = test::InChild([&] {
      test::BecomeThePlayer();
      const std::optional<FolderProblem> problem = CheckSaveFolder(save);
      return problem ? problem->cause + "|" + problem->place : std::string("none");
    });
    ASSERT_TRUE(result.exited);
    if (*c.cause == '\0') {
      EXPECT_EQ(result.output, "none");
    } else {
      // In the sticky row both files belong to root, yet one problem comes back, and it names
      // state._dt.
      EXPECT_EQ(result.output, std::string(c.cause) + "|" +
                                   (c.namesFile ? (save / "state._dt").string() : save.string()));
    }
  }
}

}  // namespace
}  // namespace zwerk::launch
