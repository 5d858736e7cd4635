// The game installed as a distribution installs it: the files in their
// places, a menu entry and description that validate, the manual page, the
// package, and the installed program started from anywhere.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "tests/install/archive_package.h"
#include "tests/replay/level_one_plan.h"
#include "tests/replay/real_window.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

// This id names the menu entry, the metainfo file and the icons, and the tests also expect it as
// the Icon and StartupWMClass values and inside the metainfo. A mismatch in one place would leave
// the desktop unable to link the window, the icon and the entry.
const std::string kId = ZWERK_APP_ID;
// GameFiles expects one icon for each size here, and the file sets are compared exactly. A size
// added to the install but not to this list, or the other way round, fails the tests.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// Every file below `root`, by its path relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  // The iterator throws when `root` does not exist, so a missing folder fails the test instead of
  // passing as an empty one. Directories are left out, so an empty one goes unseen.
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

std::string IconFile(int size) {
  // A size of 48 gives share/icons/hicolor/48x48/apps/, then the id and .png.
  const std::string side = std::to_string(size) + "x" + std::to_string(size);
  return "share/icons/hicolor/" + side + "/apps/" + kId + ".png";
}

// What an install of the game holds: the program, every generated data file,
// the menu entry, the description, the manual page and the icons.
std::set<std::string> GameFiles() {
  std::set<std::string> files = {"bin/zwerk-day", "share/applications/" + kId + ".desktop",
                                 "share/metainfo/" + kId + ".metainfo.xml",
                                 "share/man/man6/zwerk-day.6", "share/mime/packages/zwerk-day.xml"};
  for (const auto& entry : fs::directory_iterator(BuildDir() / "data"))
    if (entry.path().filename().string()[0] != '.')
      files.insert("share/zwerk-day/" + entry.path().filename().string());
  for (const int size : kIconSizes) files.insert(IconFile(size));
  return files;
}

void Install(const fs::path& prefix, std::vector<std::string> more = {},
             const fs::path& build = BuildDir()) {
  std::vector<std::string> args = {"--install", build.string(), "--prefix", prefix.string()};
  args.insert(args.end(), more.begin(), more.end());
  const RunResult run = RunProgram(ZWERK_CMAKE, args);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
}

// A missing tool is a failure and not a skip, so a machine without it cannot pass by leaving the
// check out. ADD_FAILURE does not stop the test: the caller gets an empty path and carries on.
fs::path Tool(const std::string& name) {
  const fs::path found = FindOnPath(name);
  if (found.empty()) ADD_FAILURE() << name << " is not on PATH (scripts/setup.sh installs it)";
  return found;
}

const fs::path kSourceDir = ZWERK_SOURCE_DIR;
constexpr const char* kSanitizersNameTheirFiles =
    "the sanitizers' runtime names each file by its whole path, on purpose";

// Every file below `root` that holds one of `folders`' paths, with the path.
std::vector<std::string> FilesNaming(const fs::path& root, const std::vector<fs::path>& folders) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = ReadFile(entry.path());
    for (const fs::path& folder : folders)
      if (bytes.find(folder.string()) != std::string::npos)
        found.push_back(fs::relative(entry.path(), root).string() + ": " + folder.string());
  }
  return found;
}

TEST(Install, PutsEachFileInItsPlaceAndTheToolsOnlyOnRequest) {
  TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  Install(prefix);
  // Comparing whole sets catches a file too many as well as one too few. The tools must therefore
  // be absent after a plain install.
  EXPECT_EQ(FilesBelow(prefix), GameFiles());
  // A fresh state file holds two zeros and a fresh hs file five, so a build folder whose saves had
  // been played on would be noticed here.
  EXPECT_EQ(ReadFile(prefix / "share/zwerk-day/state._dt"), SavedLine({0, 0})) << "fresh";
  EXPECT_EQ(ReadFile(prefix / "share/zwerk-day/hs._dt"), SavedLine({0, 0, 0, 0, 0})) << "fresh";
  for (const int size : kIconSizes) {
    const std::string side = std::to_string(size);
    EXPECT_EQ(ReadFile(prefix / IconFile(size)),
              ReadFile(BuildDir() / "icons" / (side + "x" + side + ".png")))
        << size;
  }

  // The second install goes into the same prefix on purpose. It adds to what is there, so the
  // expected set is the game's files plus the two tools.
  Install(prefix, {"--component", "tools"});
  std::set<std::string> withTools = GameFiles();
  withTools.insert({"bin/zwerk-replay", "bin/zwerk-art"});
  EXPECT_EQ(FilesBelow(prefix), withTools);
}

// The value of `key` in the [Desktop Entry] group.
std::string DesktopValue(const std::string& entry, const std::string& key) {
  // The first line that starts with the key and an equals sign wins, and an empty string means
  // there was none. For "Exec" a line "TryExec=x" does not match, because rfind with position 0
  // looks only at the start of the line.
  std::istringstream lines(entry);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

TEST(Install, TheMenuEntryAndTheDescriptionValidate) {
  TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  Install(prefix);
  const fs::path desktop = prefix / "share/applications" / (kId + ".desktop");
  const fs::path metainfo = prefix / "share/metainfo" / (kId + ".metainfo.xml");

  const RunResult entryCheck = RunProgram(Tool("desktop-file-validate"), {desktop.string()});
  EXPECT_EQ(entryCheck.status, 0) << entryCheck.out << entryCheck.err;
  EXPECT_EQ(entryCheck.out + entryCheck.err, "") << "not even a hint";
  const std::string entry = ReadFile(desktop);
  EXPECT_EQ(DesktopValue(entry, "Exec"), "zwerk-day %f") << "a run file opened is watched";
  EXPECT_EQ(DesktopValue(entry, "MimeType"), "application/x-zwerk-day-run;");
  EXPECT_EQ(DesktopValue(entry, "Icon"), kId);
  EXPECT_EQ(DesktopValue(entry, "StartupWMClass"), kId) << "the window's class";
  EXPECT_EQ(DesktopValue(entry, "Categories"), "Game;SportsGame;");

  const RunResult metaCheck =
      RunProgram(Tool("appstreamcli"), {"validate", "--no-net", metainfo.string()});
  EXPECT_EQ(metaCheck.status, 0) << metaCheck.out << metaCheck.err;
  const std::string meta = ReadFile(metainfo);
  EXPECT_NE(meta.find("<id>" + kId + "</id>"), std::string::npos);
  EXPECT_NE(meta.find("<launchable type=\"desktop-id\">" + kId + ".desktop</launchable>"),
            std::string::npos);
  EXPECT_NE(meta.find("<content_rating type=\"oars-1.1\">"), std::string::npos);
  EXPECT_NE(meta.find("<description>"), std::string::npos);
  EXPECT_NE(meta.find("<project_license>MIT</project_license>"), std::string::npos);

  // The screenshots are the README's, one for one.
  const std::regex shown(R"(!\[[^\]]*\]\(docs/img/([a-z-]+\.png)\))");
  const std::regex listed(R"(<image>[^<]*/([a-z-]+\.png)</image>)");
  std::set<std::string> inReadme, inMeta;
  const std::string readme = ReadFile(ScriptsDir().parent_path().parent_path() / "README.md");
  for (std::sregex_iterator m(readme.begin(), readme.end(), shown), end; m != end; ++m)
    inReadme.insert((*m)[1]);
  for (std::sregex_iterator m(meta.begin(), meta.end(), listed), end; m != end; ++m)
    inMeta.insert((*m)[1]);
  EXPECT_FALSE(inReadme.empty());
  EXPECT_EQ(inMeta, inReadme);
}

// A run file on a desktop with the install's data: its type found by its
// name and by its first bytes, and opened with the game.
TEST(Install, ARunFileIsOfTheGamesTypeAndOpensWithIt) {
  TempDir dir;
  const fs::path prefix = dir.path() / "prefix", share = prefix / "share";
  Install(prefix);
  const RunResult mime = RunProgram(Tool("update-mime-database"), {(share / "mime").string()});
  ASSERT_EQ(mime.status, 0) << mime.out << mime.err;
  const RunResult desktop =
      RunProgram(Tool("update-desktop-database"), {(share / "applications").string()});
  ASSERT_EQ(desktop.status, 0) << desktop.out << desktop.err;
  // The run file's header, whatever its name.
  dir.Write("level-1.zwrun", "zwerk-day run 1\n");
  dir.Write("renamed", "zwerk-day run 1\n");
  ScopedVariable home("HOME", dir.path().c_str()),
      dataHome("XDG_DATA_HOME", (dir.path() / "data").c_str()),
      dataDirs("XDG_DATA_DIRS", (share.string() + ":/usr/share").c_str()),
      configHome("XDG_CONFIG_HOME", (dir.path() / "config").c_str()),
      generic("XDG_CURRENT_DESKTOP", nullptr), session("DESKTOP_SESSION", nullptr);
  for (const char* file : {"level-1.zwrun", "renamed"}) {
    const RunResult type =
        RunProgram(Tool("xdg-mime"), {"query", "filetype", (dir.path() / file).string()});
    EXPECT_EQ(type.out, "application/x-zwerk-day-run\n") << file << ": " << type.err;
  }
  const RunResult opener =
      RunProgram(Tool("xdg-mime"), {"query", "default", "application/x-zwerk-day-run"});
  EXPECT_EQ(opener.out, kId + ".desktop\n") << opener.err;
}

// Nothing that ships names a folder of the machine that built it, in __FILE__
// or debug information: not the sources, not the build.
TEST(Install, NoFileNamesTheFoldersItWasBuiltInEvenUnstripped) {
  if (SanitizedBuild()) GTEST_SKIP() << kSanitizersNameTheirFiles;
  TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  Install(prefix);
  Install(prefix, {"--component", "tools"});
  EXPECT_EQ(FilesNaming(prefix, {kSourceDir, BuildDir()}), std::vector<std::string>{});
}

TEST(Install, TheManualPageRendersWithoutWarnings) {
  TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  Install(prefix);
  // man fits its text to the width it is given. A fixed one keeps the line breaks, and so any
  // warnings about them, the same on every terminal.
  const ScopedVariable width("MANWIDTH", "80");
  const RunResult man = RunProgram(
      Tool("man"), {"--warnings", "-l", (prefix / "share/man/man6/zwerk-day.6").string()});
  EXPECT_EQ(man.status, 0) << man.err;
  // Warnings do not have to change the exit status, so the error stream is checked as well.
  EXPECT_EQ(man.err, "") << "groff warned";
  // The parts are looked for in the rendered text and not in the source, so one that a markup
  // mistake swallows counts as missing.
  for (const char* part : {"NAME",       "SYNOPSIS",     "OPTIONS",         "KEYS",
                           "FILES",      "ENVIRONMENT",  "EXIT STATUS",     "--data",
                           "--save-dir", "--fullscreen", "--window",        "--scale",
                           "--aspect",   "--trace",      "--help",          "--version",
                           "state._dt",  "hs._dt",       "XDG_DATA_HOME",   "ZWERK_DATA_DIR",
                           "--scaling",  "settings.ini", "XDG_CONFIG_HOME", "pause_when_away",
                           "[keys]"})
    EXPECT_NE(man.out.find(part), std::string::npos) << part;
}

// The options that --help lists: "  --name ..." lines of its option block.
std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> options;
  // The block runs up to the first blank line after "Options:". If either is missing, find returns
  // npos and substr takes the whole text.
  const std::string block = help.substr(0, help.find("\n\n", help.find("Options:")));
  // Exactly two spaces must stand before the dashes at the start of a line. An option that is
  // merely mentioned in another's description is therefore not counted: "  --scale N" gives
  // "--scale".
  const std::regex option(R"((?:^|\n)  (--[a-z][a-z-]*))");
  for (std::sregex_iterator m(block.begin(), block.end(), option), end; m != end; ++m)
    options.insert((*m)[1]);
  return options;
}

// The options that the manual page describes: the tags of its OPTIONS section.
std::set<std::string> ManualPageOptions(const std::string& page) {
  std::set<std::string> options;
  const std::size_t from = page.find("\n.SH OPTIONS\n");
  // An empty set is returned for a page without the section, which then differs from what --help
  // lists.
  if (from == std::string::npos) return options;
  // The search for the next heading starts one character on, or it would find the OPTIONS heading
  // itself. If no heading follows, npos minus `from` is still larger than the rest of the page, so
  // substr goes to its end.
  const std::string section = page.substr(from, page.find("\n.SH ", from + 1) - from);
  // A tag is a .TP line followed by .B, .BI or .BR and an option with escaped hyphens. From `.BI
  // \-\-save\-dir` the capture is `save\-dir`, which the loop below turns into --save-dir.
  const std::regex tag(R"(\n\.TP\n\.B[IR]* \\-\\-([a-z][a-z\\-]*))");
  for (std::sregex_iterator m(section.begin(), section.end(), tag), end; m != end; ++m)
    options.insert("--" + std::regex_replace((*m)[1].str(), std::regex(R"(\\-)"), "-"));
  return options;
}

TEST(Install, TheManualPageDescribesEveryOptionThatHelpLists) {
  TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  Install(prefix);
  const RunResult help = RunProgram(prefix / "bin/zwerk-day", {"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  const std::set<std::string> listed = HelpOptions(help.out);
  // A lower bound guards the parser: if HelpOptions found nothing, an equally empty manual page
  // section would compare as equal.
  EXPECT_GE(listed.size(), 10u) << help.out;
  EXPECT_TRUE(listed.count("--record")) << help.out;
  // The sets must be equal, so the page may neither miss an option nor describe one that --help
  // does not list.
  EXPECT_EQ(ManualPageOptions(ReadFile(prefix / "share/man/man6/zwerk-day.6")), listed);
}

// The value comes back with the newline that dpkg-deb prints after it. Callers compare against
// "games\n" or cut the last character off.
std::string Field(const fs::path& deb, const std::string& name) {
  const RunResult run = RunProgram(Tool("dpkg-deb"), {"-f", deb.string(), name});
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

// The build under test packed into `out`, for a source tree that is no git
// checkout (and so cannot be archived as a release is).
ArchivePackage PackTheBuild(const fs::path& out) {
  ArchivePackage made;
  const RunResult packed = RunProgram(
      ZWERK_CPACK,
      {"-G", "DEB", "--config", (BuildDir() / "CPackConfig.cmake").string(), "-B", out.string()});
  made.log = packed.out + packed.err;
  if (packed.status != 0) return made;
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.path().extension() == ".deb") made.deb = entry.path();
  made.source = kSourceDir;
  made.build = BuildDir();
  return made;
}

// The .deb for the package's tests, as a release makes it: from a source
// archive unpacked as root (archive_package.h).
class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>();
    fromArchive_ = fs::exists(kSourceDir / ".git");
    made_ = fromArchive_ ? PackFromSourceArchive() : PackTheBuild(dir_->path() / "out");
  }
  static void TearDownTestSuite() { dir_.reset(); }
  void SetUp() override {
    ASSERT_FALSE(made_.deb.empty()) << "no .deb was made:\n" << made_.log;
    // Otherwise the package would not meet the modes a release archive has.
    if (fromArchive_) {
      ASSERT_NE(fs::status(made_.source / "dist/copyright").permissions() & fs::perms::group_write,
                fs::perms::none)
          << "the unpacked archive lost its modes";
    }
  }
  static const fs::path& deb() { return made_.deb; }
  static const ArchivePackage& made() { return made_; }
  static const fs::path& dir() { return dir_->path(); }
  // The package's files, unpacked once.
  static fs::path Unpacked() {
    const fs::path into = dir() / "unpacked";
    if (!fs::exists(into)) {
      const RunResult unpacked =
          RunProgram(Tool("dpkg-deb"), {"-x", deb().string(), into.string()});
      EXPECT_EQ(unpacked.status, 0) << unpacked.err;
    }
    return into;
  }

 private:
  static inline std::unique_ptr<TempDir> dir_;
  static inline bool fromArchive_ = false;
  static inline ArchivePackage made_;
};

// Contents are compared after unpacking, since two compressed files may differ in their bytes and
// still hold the same text. With -c the result goes to standard output and the file stays as it
// is.
std::string Gunzipped(const fs::path& file) {
  const RunResult run = RunProgram(FindOnPath("gzip"), {"-dc", file.string()});
  EXPECT_EQ(run.status, 0) << file << ": " << run.err;
  return run.out;
}

TEST_F(Package, HoldsTheInstalledFilesInDebiansPlacesAndDependsOnTheLibrariesItLinks) {
  // The package is stripped, so it is held against a stripped install of the
  // build it was packed from. A game's program lies in games/, manual pages
  // are compressed, and the package's papers come beside them.
  const fs::path prefix = dir() / "prefix", usr = Unpacked() / "usr";
  Install(prefix, {"--strip"}, made().build);
  const std::map<std::string, std::string> moved = {
      {"bin/zwerk-day", "games/zwerk-day"},
      {"share/man/man6/zwerk-day.6", "share/man/man6/zwerk-day.6.gz"}};
  std::set<std::string> packaged = {"share/doc/zwerk-day/copyright",
                                    "share/doc/zwerk-day/changelog.gz"};
  for (const std::string& file : GameFiles())
    packaged.insert(moved.count(file) ? moved.at(file) : file);
  ASSERT_EQ(FilesBelow(usr), packaged);
  for (const std::string& file : GameFiles()) {
    if (moved.count(file)) continue;
    EXPECT_EQ(ReadFile(usr / file), ReadFile(prefix / file)) << file;
  }
  EXPECT_EQ(ReadFile(usr / "games/zwerk-day"), ReadFile(prefix / "bin/zwerk-day"));
  EXPECT_EQ(Gunzipped(usr / "share/man/man6/zwerk-day.6.gz"),
            ReadFile(prefix / "share/man/man6/zwerk-day.6"));
  EXPECT_EQ(Field(deb(), "Package"), "zwerk-day\n");
  EXPECT_EQ(Field(deb(), "Section"), "games\n");

  // The changelog's newest entry is this version's.
  const std::string version = Field(deb(), "Version");
  EXPECT_EQ(Gunzipped(usr / "share/doc/zwerk-day/changelog.gz")
                .rfind("zwerk-day (" + version.substr(0, version.size() - 1) + ") ", 0),
            0u)
      << "dist/changelog needs an entry for " << version;

  // Every library the program needs is named through the package that holds it.
  const std::string depends = Field(deb(), "Depends");
  const RunResult dynamic = RunProgram(Tool("readelf"), {"-d", (usr / "games/zwerk-day").string()});
  const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
  int libraries = 0;
  for (std::sregex_iterator m(dynamic.out.begin(), dynamic.out.end(), needed), end; m != end;
       ++m, ++libraries) {
    const RunResult owner = RunProgram(Tool("dpkg"), {"-S", "*/" + (*m)[1].str()});
    ASSERT_EQ(owner.status, 0) << (*m)[1] << ": " << owner.err;
    // "libc6-i386, libc6:amd64: /lib/x86_64-linux-gnu/libm.so.6": any of them will do.
    bool named = false;
    std::istringstream lines(owner.out);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream packages(line.substr(0, line.find(": ")));
      for (std::string package; std::getline(packages >> std::ws, package, ',');)
        named =
            named || depends.find(package.substr(0, package.find(':')) + " ") != std::string::npos;
    }
    EXPECT_TRUE(named) << (*m)[1] << " comes with " << owner.out << "; Depends: " << depends;
  }
  EXPECT_GE(libraries, 2) << dynamic.out;
  EXPECT_NE(depends.find("libsdl2"), std::string::npos) << depends;
}

// Debian's package checker finds nothing to warn about, let alone an error,
// and not even a note of hardening missing.
TEST_F(Package, PassesLintianWithoutWarnings) {
  const RunResult lint = RunProgram(
      Tool("lintian"),
      {"--fail-on", "error,warning", "--display-info", "--tag-display-limit", "0", deb().string()});
  // The sanitizers' build is not hardened as a release.
  const bool hardened = !SanitizedBuild();
  std::string problems;
  std::istringstream lines(lint.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0 ||
        (hardened && line.rfind("I: ", 0) == 0 && line.find(" hardening-") != std::string::npos))
      problems += line + "\n";
  EXPECT_EQ(problems, "");
  EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
}

// Every folder and file has the mode Debian expects, whatever modes the
// source tree had (a release archive unpacked as root has group-writable ones).
TEST_F(Package, GivesEveryFileTheUsualModeWhateverTheSourceTreesModes) {
  const RunResult listed = RunProgram(Tool("dpkg-deb"), {"--contents", deb().string()});
  ASSERT_EQ(listed.status, 0) << listed.err;
  std::istringstream lines(listed.out);
  int entries = 0;
  for (std::string line; std::getline(lines, line); ++entries) {
    // "-rw-r--r-- root/root      1234 2026-12-22 12:00 ./usr/share/doc/zwerk-day/copyright"
    const std::string name = line.substr(line.rfind(' ') + 1);
    const std::string expected = name.back() == '/'                ? "drwxr-xr-x root/root"
                                 : name == "./usr/games/zwerk-day" ? "-rwxr-xr-x root/root"
                                                                   : "-rw-r--r-- root/root";
    EXPECT_EQ(line.substr(0, expected.size()), expected) << line;
  }
  EXPECT_GE(entries, 20) << listed.out;
}

// The program is built as Debian builds its packages' programs
// (dpkg-buildflags with every hardening feature), and hardening-check finds
// each feature in it. (Debian 12's C start files have no control flow
// marks, so no program linked with them can have them.)
TEST_F(Package, TheProgramHasDebiansHardening) {
  if (SanitizedBuild()) GTEST_SKIP() << "the sanitizers' build is not hardened as a release";
  const fs::path program = Unpacked() / "usr/games/zwerk-day";
  const RunResult check =
      RunProgram(Tool("hardening-check"), {"--nocfprotection", program.string()});
  for (const char* feature :
       {"Position Independent Executable", "Stack protected", "Fortify Source functions",
        "Read-only relocations", "Immediate binding"})
    EXPECT_TRUE(std::regex_search(check.out, std::regex(std::string(" ") + feature + ": yes\\b")))
        << feature << ":\n"
        << check.out;
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// The paragraphs of a Debian copyright file, each its fields' first lines and
// their continuation lines unfolded (" ." is an empty line).
std::vector<std::map<std::string, std::string>> CopyrightParagraphs(const std::string& text) {
  std::vector<std::map<std::string, std::string>> paragraphs(1);
  std::string field;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) {
      if (!paragraphs.back().empty()) paragraphs.emplace_back();
    } else if (line[0] == ' ') {
      paragraphs.back()[field] += "\n" + (line == " ." ? "" : line.substr(1));
    } else {
      field = line.substr(0, line.find(':'));
      paragraphs.back()[field] = line.substr(std::min(line.size(), field.size() + 2));
    }
  }
  if (paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

// The package's copyright file gives the sources' licence (LICENSE, MIT) in
// Debian's machine-readable form: its holder and its text word for word.
TEST_F(Package, TheCopyrightFileGivesTheLicenceOfTheSources) {
  const std::string licence = ReadFile(kSourceDir / "LICENSE");
  const std::smatch holder = [&] {
    std::smatch m;
    std::regex_search(licence, m, std::regex("\nCopyright \\(c\\) ([^\n]+)\n\n"));
    return m;
  }();
  ASSERT_FALSE(holder.empty()) << licence;
  const std::string terms = holder.suffix().str();

  const auto paragraphs =
      CopyrightParagraphs(ReadFile(Unpacked() / "usr/share/doc/zwerk-day/copyright"));
  ASSERT_GE(paragraphs.size(), 3u);
  EXPECT_EQ(paragraphs[0].at("Format"),
            "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
  const auto& files = paragraphs[1];
  EXPECT_EQ(files.at("Files"), "*");
  EXPECT_EQ(files.at("Copyright"), holder[1].str());
  EXPECT_EQ(files.at("License"), "Expat");
  const auto& text = paragraphs[2];
  ASSERT_TRUE(text.count("License")) << "a paragraph of the licence's text";
  EXPECT_EQ(text.at("License") + "\n", "Expat\n" + terms);
}

TEST_F(Package, NoFileNamesTheFoldersItWasBuiltInAndAnyFolderBuildsTheSameProgram) {
  if (SanitizedBuild()) GTEST_SKIP() << kSanitizersNameTheirFiles;
  EXPECT_EQ(FilesNaming(Unpacked(), {made().source, made().build, kSourceDir}),
            std::vector<std::string>{});
  // And so the same sources make the same program in any folder: the
  // package's is the build under test's, byte for byte. (Not EXPECT_EQ: a
  // failure should not print the whole program.)
  const fs::path prefix = dir() / "build-under-test";
  Install(prefix, {"--strip"});
  EXPECT_TRUE(ReadFile(Unpacked() / "usr/games/zwerk-day") == ReadFile(prefix / "bin/zwerk-day"))
      << "the program built from the archive differs from the build under test's";
}

// The installed program, started as from a desktop menu: from a folder that
// has nothing to do with the game, with a fresh user's home.
TEST(InstalledGame, StartsFromAnywhereShowsTheMenuAndKeepsItsSavesInTheUsersFolder) {
  const XTools tools;
  // A machine without the window tools skips this test, unlike the checks above that go through
  // Tool, where a missing program is a failure.
  if (!tools.missing.empty()) GTEST_SKIP() << "the window test needs " << tools.missing;
  Scenario s;  // the headless reference, from the build's data
  // Each kind of folder gets a place of its own, so the checks at the end can tell where the game
  // wrote. The data and config homes are not created here: the game has to make them.
  const fs::path prefix = s.dir.path() / "prefix", home = s.dir.path() / "home",
                 dataHome = s.dir.path() / "xdg-data", elsewhere = s.dir.path() / "elsewhere";
  Install(prefix);
  fs::create_directories(home);
  fs::create_directories(elsewhere);
  VirtualDisplay display(tools.path.at("Xvfb"), s.dir.path());
  if (!display.running()) GTEST_SKIP() << "no X server could be started: " << display.log();

  const fs::path configHome = s.dir.path() / "xdg-config";
  // These have to be set before the game is started, because a process receives its environment at
  // launch. With ZWERK_DATA_DIR set, the art would not be looked for in the install.
  const ScopedVariable noData("ZWERK_DATA_DIR", nullptr), user("HOME", home.c_str()),
      data("XDG_DATA_HOME", dataHome.c_str()), config("XDG_CONFIG_HOME", configHome.c_str());
  // The log lies outside the folders that are checked for stray files below.
  Background window(prefix / "bin/zwerk-day", {}, elsewhere, s.dir.path() / "game.log");
  const std::string id = FindGameWindow(tools, window);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("game.log");

  ExpectWindowShowsTheHeadlessFrame(tools, id, s, ScriptsDir() / "main-menu.keys");
  // Asked again, as a player clicks again, should a busy machine's window
  // server not have handed the first request on: once, under the sanitizers
  // and full load, the game was still waiting for it after 5 s.
  for (int ask = 0; ask < 3 && window.Running(); ++ask) {
    CloseWindow(tools, id);
    for (int i = 0; i < 50 && window.Running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(window.Running()) << "the window was closed but the game runs on";
  // Closing the window has to count as a normal end, with exit status 0.
  EXPECT_EQ(window.Stop(), 0) << s.dir.Read("game.log");
  display.Stop();

  const fs::path saves = dataHome / "zwerk-day", art = prefix / "share/zwerk-day";
  // The exact set also shows that no temporary file was left behind.
  EXPECT_EQ(FilesBelow(saves), (std::set<std::string>{"hs._dt", "state._dt"}));
  // No ride was finished, so both files must still equal the copies in the install.
  for (const char* name : {"state._dt", "hs._dt"})
    EXPECT_EQ(ReadFile(saves / name), ReadFile(art / name)) << name << " is the fresh copy";
  // Both folders were created above and must still be empty.
  EXPECT_TRUE(FilesBelow(elsewhere).empty()) << "nothing is written where it was started";
  EXPECT_TRUE(FilesBelow(home).empty()) << "XDG_DATA_HOME, not the home, holds the saves";
  EXPECT_EQ(FilesBelow(configHome), std::set<std::string>{"zwerk-day/settings.ini"})
      << "the window's settings are kept in XDG_CONFIG_HOME";
}

// The id of the window whose title matches `title`, looked for up to ten
// seconds; empty when none came.
std::string WindowTitled(const XTools& tools, const std::string& title) {
  std::string id;
  for (int i = 0; i < 100 && id.empty(); ++i) {
    std::istringstream(RunProgram(tools.path.at("xdotool"), {"search", "--name", title}).out) >> id;
    if (id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return id;
}

// A run file opened on the desktop, by its type, as a file manager opens it:
// the installed game watches it, Esc leaves, and nothing is written, not even
// the save folder or the settings.
TEST(InstalledGame, ARunFileOpenedOnTheDesktopIsWatchedWritingNothing) {
  const XTools tools;
  if (!tools.missing.empty()) GTEST_SKIP() << "the window test needs " << tools.missing;
  Scenario s;
  const RunResult kept = KeepLevelOneRunForTheMonk(s);
  const fs::path run = s.dir.path() / "my best.zwrun";
  ASSERT_TRUE(fs::exists(s.game() / "runs/level-1.zwrun")) << kept.err;
  fs::copy_file(s.game() / "runs/level-1.zwrun", run);
  const fs::path prefix = s.dir.path() / "prefix", share = prefix / "share",
                 home = s.dir.path() / "home", dataHome = s.dir.path() / "xdg-data",
                 configHome = s.dir.path() / "xdg-config";
  Install(prefix);
  ASSERT_EQ(RunProgram(Tool("update-mime-database"), {(share / "mime").string()}).status, 0);
  ASSERT_EQ(RunProgram(Tool("update-desktop-database"), {(share / "applications").string()}).status,
            0);
  fs::create_directories(home);
  VirtualDisplay display(tools.path.at("Xvfb"), s.dir.path());
  if (!display.running()) GTEST_SKIP() << "no X server could be started: " << display.log();

  const std::string path = (prefix / "bin").string() + ":" + std::getenv("PATH");
  const ScopedVariable noData("ZWERK_DATA_DIR", nullptr), user("HOME", home.c_str()),
      data("XDG_DATA_HOME", dataHome.c_str()), config("XDG_CONFIG_HOME", configHome.c_str()),
      dataDirs("XDG_DATA_DIRS", (share.string() + ":/usr/share").c_str()),
      programs("PATH", path.c_str()), generic("XDG_CURRENT_DESKTOP", nullptr);
  Background open(Tool("gio"), {"open", run.string()}, home, s.dir.path() / "open.log");
  const std::string id = WindowTitled(tools, "^Zwerk Day - watching a run");
  ASSERT_FALSE(id.empty()) << "no watch: " << s.dir.Read("open.log");
  RunProgram(tools.path.at("xdotool"), {"windowfocus", id});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  RunProgram(tools.path.at("xdotool"), {"key", "Escape"});
  std::string still = id;
  for (int i = 0; i < 100 && !still.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    still.clear();
    std::istringstream(
        RunProgram(tools.path.at("xdotool"), {"search", "--name", "^Zwerk Day"}).out) >>
        still;
  }
  EXPECT_TRUE(still.empty()) << "Esc left the watch";
  EXPECT_EQ(open.Stop(), 0) << s.dir.Read("open.log");
  display.Stop();
  EXPECT_FALSE(fs::exists(dataHome)) << "no save folder made";
  EXPECT_FALSE(fs::exists(configHome)) << "no setting written";
  EXPECT_TRUE(FilesBelow(home).empty());
}

}  // namespace
}  // namespace zwerk::test::replay
