// Saved files mirrored into the folder the browser keeps.
#include "host/web/save_mirror.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_support.h"

namespace zwerk::web {
namespace {

namespace fs = std::filesystem;

// The game's way of replacing a file: written beside it, then renamed over it.
void Replace(const fs::path& file, const std::string& text) {
  // The temporary file sits in the target's own folder, so the rename stays within one file
  // system.
  const fs::path temp = file.parent_path() / ("." + file.filename().string() + ".new");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is renamed.
  std::ofstream(temp, std::ios::binary) << text;
  fs::rename(temp, file);
}

// The game's folder as installed, and an empty kept folder.
struct Folders {
  // The member dir is built before this body runs, so game() and kept() can already derive their
  // paths from it.
  Folders() {
    fs::create_directories(game());
    fs::create_directories(kept());
    dir.Write("game/hs._dt", "fresh scores");
    dir.Write("game/state._dt", "fresh flags");
  }
  fs::path game() const { return dir.path() / "game"; }
  fs::path kept() const { return dir.path() / "kept"; }
  std::string Read(const std::string& file) const { return dir.Read(file); }
  test::TempDir dir;
};

TEST(SaveMirrorTest, KeptFilesReplaceTheInstalledOnesAtTheStart) {
  Folders f;
  f.dir.Write("kept/hs._dt", "kept scores");
  SaveMirror mirror(f.game(), f.kept(), {"state._dt", "hs._dt"});
  mirror.Restore();
  EXPECT_EQ(f.Read("game/hs._dt"), "kept scores");
  EXPECT_EQ(f.Read("game/state._dt"), "fresh flags") << "nothing kept yet";
  // Restore() has just rewritten game/hs._dt itself, so it must leave the mirror regarding that
  // state as already seen; otherwise the kept file would be copied straight back.
  EXPECT_FALSE(mirror.CopyChanged()) << "restoring is no save of the game's";
  EXPECT_FALSE(fs::exists(f.kept() / "state._dt"));
}

TEST(SaveMirrorTest, EveryReplacementIsCopiedOnce) {
  Folders f;
  // This file is left out of the mirror's list, to show at the end that it never reaches the kept
  // folder.
  f.dir.Write("game/bg._dt", "a picture");
  SaveMirror mirror(f.game(), f.kept(), {"state._dt", "hs._dt"});
  mirror.Restore();
  EXPECT_FALSE(mirror.CopyChanged());

  Replace(f.game() / "hs._dt", "new scores");
  EXPECT_TRUE(mirror.CopyChanged());
  EXPECT_EQ(f.Read("kept/hs._dt"), "new scores");
  EXPECT_FALSE(fs::exists(f.kept() / "state._dt"));
  EXPECT_FALSE(mirror.CopyChanged()) << "copied once";

  // The same length written again at once: the rename still tells.
  Replace(f.game() / "hs._dt", "old scores");
  // Two files change before the next look, and the single CopyChanged() below has to pick up both.
  Replace(f.game() / "state._dt", "new flags");
  EXPECT_TRUE(mirror.CopyChanged());
  EXPECT_EQ(f.Read("kept/hs._dt"), "old scores");
  EXPECT_EQ(f.Read("kept/state._dt"), "new flags");
  EXPECT_FALSE(fs::exists(f.kept() / "bg._dt")) << "only the saved files";
}

TEST(SaveMirrorTest, AKeptFolderThatCannotBeWrittenThrows) {
  Folders f;
  // Building the mirror on a folder that does not exist must succeed; the error belongs to the
  // first copy.
  SaveMirror mirror(f.game(), f.dir.path() / "missing", {"hs._dt"});
  Replace(f.game() / "hs._dt", "new scores");
  // A failed copy must leave the file marked as changed. If it were noted as seen before the
  // throw, the retry below would find nothing to do and the save would be lost.
  EXPECT_THROW(mirror.CopyChanged(), fs::filesystem_error);
  fs::create_directories(f.dir.path() / "missing");
  EXPECT_TRUE(mirror.CopyChanged()) << "tried again at the next look";
  EXPECT_EQ(f.Read("missing/hs._dt"), "new scores");
}

}  // namespace
}  // namespace zwerk::web
