// Damaged installs: every kind of data file cut short, flipped, emptied,
// padded, or replaced by something that is not a file. The game plays on or
// ends in its fatal-error screen naming the file; it never crashes, never
// hangs, and never writes outside its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "device/key_string.h"
#include "shell/start_up.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

namespace fs = std::filesystem;
using test::Ms;

// Far past the first level end of the script below: a game still going then plays.
constexpr std::int64_t kBoundMs = 90'000;

// Through the intro to a run at speed 3, then Space now and then: it pauses
// and resumes the run, gets up after each bail and passes the game over's
// level end. Every data file is used by then, the high-score file last.
void PressTheScript(HeadlessHost& host) {
  std::int64_t t = 0;
  for (int i = 0; i < 5; ++i) host.Press(Ms(t += 500), keys::kEnter);  // intro, menu
  host.Press(Ms(t += 500), keys::kEnter);                              // the first skater
  for (const std::string& key : {keys::kLeft, keys::kLeft, keys::kEnter})
    host.Press(Ms(t += 300), key);  // speed 3
  while (t < kBoundMs) host.Press(Ms(t += 1100), keys::kSpace);
}

struct FileKind {
  const char* kind;
  const char* file;
  bool memImage;
};

const FileKind kKinds[] = {
    {"sprite file", "KSTAND.PUT", true}, {"portrait sprite", "KSTAND.BSV", true},
    {"plain picture", "bg._dt", true},   {"picture with a palette", "qel._dt", true},
    {"unlock file", "state._dt", false}, {"high-score file", "hs._dt", false},
};

enum class Expect { kFatal, kEither };

struct Damage {
  std::string name;
  std::function<void(const fs::path& file, const std::string& good)> apply;
  Expect expect;
  std::string cause;  // for kFatal
};

void WriteBytes(const fs::path& file, const std::string& bytes) {
  fs::remove_all(file);
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<Damage> DamagesFor(const FileKind& kind, const std::string& good,
                               std::mt19937& random) {
  std::vector<Damage> damages;
  auto cut = [&](std::size_t length) {
    // A memory-image file cut anywhere is short of its length field's data; an
    // integer file still holds its first items unless it is empty.
    const bool fatal = kind.memImage || length == 0;
    damages.push_back(
        {"cut at " + std::to_string(length),
         [length](const fs::path& f, const std::string& g) { WriteBytes(f, g.substr(0, length)); },
         fatal ? Expect::kFatal : Expect::kEither,
         !fatal          ? ""
         : kind.memImage ? "Bad file mode"
                         : "Input past end of file"});
  };
  if (kind.memImage) {
    for (std::size_t n = 0; n <= 7; ++n) cut(n);  // every length up to the header's end
    for (std::size_t n :
         {std::size_t{8}, std::size_t{9}, std::size_t{100}, good.size() / 2, good.size() - 1})
      if (n < good.size()) cut(n);
  } else {
    for (std::size_t n = 0; n < good.size(); ++n) cut(n);
  }
  for (int i = 0; i < 8; ++i) {
    // Half the flips land in the header, where they matter most.
    std::uniform_int_distribution<std::size_t> at(0, i < 4 && kind.memImage ? 6 : good.size() - 1);
    std::uniform_int_distribution<int> bit(0, 7);
    std::vector<std::pair<std::size_t, int>> flips;
    for (int k = 0; k <= i % 3; ++k) flips.push_back({at(random), 1 << bit(random)});
    std::string name = "flips at";
    for (const auto& [where, mask] : flips) name += " " + std::to_string(where);
    damages.push_back({name,
                       [flips](const fs::path& f, const std::string& g) {
                         std::string bytes = g;
                         for (const auto& [where, mask] : flips)
                           bytes[where] = static_cast<char>(bytes[where] ^ mask);
                         WriteBytes(f, bytes);
                       },
                       Expect::kEither, ""});
  }
  damages.push_back({"padded to 100 MB",
                     [](const fs::path& f, const std::string& g) {
                       WriteBytes(f, g);
                       fs::resize_file(f, 100'000'000);  // sparse: costs no disk
                     },
                     Expect::kEither, ""});
  damages.push_back({"missing", [](const fs::path& f, const std::string&) { fs::remove(f); },
                     Expect::kFatal, "File not found"});
  damages.push_back({"a folder",
                     [](const fs::path& f, const std::string&) {
                       fs::remove(f);
                       fs::create_directory(f);
                     },
                     Expect::kFatal, "Path/File access error (a folder)"});
  damages.push_back({"a pipe",
                     [](const fs::path& f, const std::string&) {
                       fs::remove(f);
                       ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
                     },
                     Expect::kFatal, "Path/File access error (a pipe)"});
  damages.push_back({"a loop of links",
                     [](const fs::path& f, const std::string&) {
                       fs::remove(f);
                       fs::create_symlink(f.filename().string() + ".loop", f);
                       fs::create_symlink(f.filename(), f.string() + ".loop");
                     },
                     Expect::kFatal, "Path/File access error (a loop of links)"});
  damages.push_back({"a link to an endless device",
                     [](const fs::path& f, const std::string&) {
                       fs::remove(f);
                       fs::create_symlink("/dev/zero", f);
                     },
                     Expect::kFatal, "Path/File access error (a device)"});
  return damages;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST(DamagedInstall, PlaysOrEndsInTheFatalErrorScreenNamingTheFile) {
  const fs::path real = test::RealDataDir();
  ASSERT_TRUE(fs::exists(real / "bg._dt")) << "generated data folder not found";
  test::TempDir root;
  const fs::path game = root.path() / "game", outside = root.path() / "outside";
  fs::create_directory(outside);
  std::ofstream(outside / "keep") << "untouched";
  fs::copy(real, game);
  const std::set<std::string> installed = Names(game);

  std::mt19937 random(1313);
  int cases = 0, fatal = 0;
  for (const FileKind& kind : kKinds) {
    const std::string good = ReadBytes(real / kind.file);
    for (const Damage& damage : DamagesFor(kind, good, random)) {
      SCOPED_TRACE(std::string(kind.kind) + " " + kind.file + ", " + damage.name);
      damage.apply(game / kind.file, good);

      HeadlessHost host;
      PressTheScript(host);
      host.StopAt(Ms(kBoundMs));
      Device device(host, game);
      const int status = RunGame(device);
      ++cases;

      const std::string shown = test::ScreenText(device.frame(), device.textColour());
      if (status == 255) {
        ++fatal;
        EXPECT_NE(shown.find('/' + std::string(kind.file)), std::string::npos) << shown;
        if (!damage.cause.empty()) {
          EXPECT_NE(shown.find(damage.cause), std::string::npos) << shown;
        }
      } else {
        EXPECT_EQ(damage.expect, Expect::kEither) << "status " << status << ": " << shown;
        EXPECT_EQ(status, HeadlessHost::kStoppedStatus) << "still playing at the bound";
      }
      EXPECT_LE(host.Now(), Ms(kBoundMs));
      EXPECT_EQ(Names(root.path()), (std::set<std::string>{"game", "outside"}));
      EXPECT_EQ(Names(outside), std::set<std::string>{"keep"});
      EXPECT_EQ(ReadBytes(outside / "keep"), "untouched");

      // Back to the install as it came.
      const fs::path loop = game / (std::string(kind.file) + ".loop");
      if (fs::is_symlink(loop)) fs::remove(loop);
      for (const std::string& name : Names(game))
        if (!installed.count(name)) {
          ADD_FAILURE() << "left in the game's folder: " << name;
          fs::remove_all(game / name);
        }
      for (const char* name : {kind.file, "state._dt", "hs._dt"}) {
        fs::remove_all(game / name);
        fs::copy_file(real / name, game / name);
      }
    }
  }
  RecordProperty("cases", cases);
  RecordProperty("fatal", fatal);
}

}  // namespace
}  // namespace zwerk
