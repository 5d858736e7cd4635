#include "tests/install/archive_package.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Runs each step while the last one succeeded; what failed goes to `log`.
class Steps {
 public:
  explicit Steps(std::string& log) : log_(log) {}
  bool ok() const { return ok_; }
  std::string Run(const fs::path& program, const std::vector<std::string>& args) {
    if (!ok_) return {};
    if (program.empty()) return Fail("a program of the package's build is not on PATH");
    const RunResult run = RunProgram(program, args);
    if (run.status != 0) {
      std::string command = program.string();
      for (const std::string& arg : args) command += " " + arg;
      return Fail(command + " ended with " + std::to_string(run.status) + ":\n" + run.out +
                  run.err);
    }
    return Trimmed(run.out);
  }
  std::string Fail(const std::string& why) {
    ok_ = false;
    log_ += why + "\n";
    return {};
  }

 private:
  std::string& log_;
  bool ok_ = true;
};

// The tree git would commit now: every file it does not ignore, as it is in
// the working tree. Written through an index of its own, so the checkout's
// staged changes are left alone; it starts as a copy of the checkout's, whose
// file times spare hashing the unchanged files.
std::string WorkingTree(Steps& steps, const fs::path& scratch) {
  const fs::path git = FindOnPath("git");
  const std::string source = ZWERK_SOURCE_DIR;
  const std::string index =
      steps.Run(git, {"-C", source, "rev-parse", "--path-format=absolute", "--git-path", "index"});
  if (!steps.ok()) return {};
  const fs::path own = scratch / "index";
  std::error_code none;  // a checkout with nothing staged yet has no index
  fs::copy_file(index, own, none);
  const ScopedVariable indexFile("GIT_INDEX_FILE", own.c_str());
  steps.Run(git, {"-C", source, "add", "--all"});
  return steps.Run(git, {"-C", source, "write-tree"});
}

// The options of the build under test that change what it compiles, so the
// archive's build is the same program: -DNAME=VALUE from its cache.
std::vector<std::string> OptionsOfTheBuild() {
  std::vector<std::string> options;
  std::istringstream lines(ReadFile(BuildDir() / "CMakeCache.txt"));
  for (std::string line; std::getline(lines, line);)
    for (const std::string name : {"CMAKE_CXX_COMPILER", "CMAKE_BUILD_TYPE", "ZWERK_SANITIZE"})
      if (line.rfind(name + ":", 0) == 0 && line.find('=') != std::string::npos)
        options.push_back("-D" + name + line.substr(line.find('=')));
  return options;
}

fs::path DebIn(const fs::path& folder) {
  std::error_code none;
  for (const auto& entry : fs::directory_iterator(folder, none))
    if (entry.path().extension() == ".deb") return entry.path();
  return {};
}

// Holds an exclusive lock on a file while it lives.
class FileLock {
 public:
  explicit FileLock(const fs::path& file)
      : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace

bool SanitizedBuild() {
  const std::vector<std::string> options = OptionsOfTheBuild();
  return std::find(options.begin(), options.end(), "-DZWERK_SANITIZE=ON") != options.end();
}

ArchivePackage PackFromSourceArchive() {
  ArchivePackage made;
  const fs::path base = BuildDir() / "tests" / "archive-package";
  fs::create_directories(base);
  const FileLock lock(base / "lock");
  made.source = base / "zwerk-day";
  made.build = base / "build";
  const fs::path out = base / "out", stamp = base / "tree";

  Steps steps(made.log);
  TempDir scratch;
  std::vector<std::string> configure = {"-S", made.source.string(), "-B", made.build.string(),
                                        "-DZWERK_BUILD_SDL=ON", "-DZWERK_BUILD_TESTS=OFF",
                                        "-DZWERK_BUILD_BENCHMARKS=OFF",
                                        // Not in the package; cpack would build it all the same.
                                        "-DZWERK_BUILD_BOARD=OFF"};
  for (const std::string& option : OptionsOfTheBuild()) configure.push_back(option);
  std::string state = WorkingTree(steps, scratch.path());
  if (!steps.ok()) return made;
  const std::string tree = state;
  for (const std::string& option : configure) state += " " + option;
  if (ReadFile(stamp) == state && !DebIn(out).empty()) {
    made.deb = DebIn(out);
    return made;
  }

  fs::remove(stamp);
  for (const fs::path& old : {made.source, made.build, out}) fs::remove_all(old);
  const fs::path archive = scratch.path() / "source.tar";
  // 0002 is git's own default, named so that no one's settings change it:
  // files 0664, programs 0775. Unpacked keeping those modes, as root's tar does.
  steps.Run(FindOnPath("git"),
            {"-C", ZWERK_SOURCE_DIR, "-c", "tar.umask=0002", "archive", "--format=tar",
             "--prefix=zwerk-day/", "-o", archive.string(), tree});
  steps.Run(FindOnPath("tar"),
            {"-x", "--same-permissions", "-f", archive.string(), "-C", base.string()});
  steps.Run(ZWERK_CMAKE, configure);
  // Only what the package holds; a few jobs, as the rest of the suite runs beside it.
  steps.Run(ZWERK_CMAKE,
            {"--build", made.build.string(), "-j", "4", "--target", "zwerk-day", "game-data"});
  steps.Run(ZWERK_CPACK, {"-G", "DEB", "--config", (made.build / "CPackConfig.cmake").string(),
                          "-B", out.string()});
  if (!steps.ok()) return made;
  made.deb = DebIn(out);
  if (made.deb.empty())
    made.log += "cpack made no .deb\n";
  else
    std::ofstream(stamp) << state;
  return made;
}

}  // namespace zwerk::test::replay
