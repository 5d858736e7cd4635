// The main menu's unlock key and The Yoxel on the select screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "shell/main_menu.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

// The unlock key at the main menu, then out through the exit screen.
void UnlockAndLeave(Scenario& s) {
  PassIntro(s.keys);
  s.keys.After(500, std::string(1, kUnlockKey));
  s.keys.After(500, "Enter");  // dismisses the message
  for (int i = 0; i < 3; ++i) s.keys.After(300, "Down");
  s.keys.After(300, "Enter");   // exit
  s.keys.After(1000, "Enter");  // the closing picture
  s.dir.Write("run.keys", s.keys.Text());
}

// One script goes through the whole story, and dumps are taken 250 ms after chosen presses. The
// next press comes 500 ms after the one before, so each dump shows what its own press led to.
TEST(UnlockKey, UnlocksTheYoxelForTheSelectScreenAndTheRun) {
  const std::string unlockKey(1, kUnlockKey);
  // Shifts the key to its small letter, which needs kUnlockKey to be a capital from A to Z.
  const std::string lowerCase(1, static_cast<char>(kUnlockKey - 'A' + 'a'));
  Scenario s;
  PassIntro(s.keys);
  s.keys.After(500, lowerCase);
  const std::int64_t afterLowerCase = s.keys.last() + 250;
  s.keys.After(500, unlockKey);
  const std::int64_t message = s.keys.last() + 250;
  s.keys.After(500, "Enter");  // dismisses the message and is not acted on
  const std::int64_t menuAgain = s.keys.last() + 250;
  s.keys.After(500, "Enter");  // play: the select screen on Wex
  s.keys.After(500, "Right");  // Kyrel
  s.keys.After(500, "Right");  // wraps to the highest offered: The Yoxel
  const std::int64_t yoxel = s.keys.last() + 250;
  s.keys.After(500, "Left");  // from the highest back round to Kyrel
  const std::int64_t kyrel = s.keys.last() + 250;
  s.keys.After(500, "Right");
  s.keys.After(500, "Enter");  // The Yoxel it is
  s.keys.After(500, "Enter");  // speed 1
  s.keys.After(500, "Esc");    // out of the run at once
  for (int i = 0; i < 3; ++i) s.keys.After(300, "Down");
  s.keys.After(300, "Enter");   // exit
  s.keys.After(1000, "Enter");  // the closing picture
  std::vector<std::string> texts;
  // Each time is both the option's value and the label under which Screen finds the dump later.
  for (std::int64_t at : {afterLowerCase, message, menuAgain, yoxel, kyrel})
    texts.insert(texts.end(), {"--text", std::to_string(at)});
  const RunResult run = s.Run(s.keys.last() + 5000, texts);

  // Status 0 also shows that the presses reached the exit, because a replay ended by its time
  // limit gives 3.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Cells(Screen(run, afterLowerCase), 9, 17, 1), "►");
  EXPECT_EQ(Joined(Screen(run, afterLowerCase)).find("UNLOCKED"), std::string::npos)
      << "the lower-case letter does nothing";
  EXPECT_EQ(Cells(Screen(run, message), 10, 10, 19), "UNLOCKED THE YOXEL!");
  EXPECT_EQ(Joined(Screen(run, menuAgain)).find("UNLOCKED"), std::string::npos)
      << "the key after the message redraws the menu";
  EXPECT_EQ(Cells(Screen(run, menuAgain), 9, 17, 1), "►") << "and is not acted on";
  // Compares the full width of the box, borders and padding included. The Yoxel is drawn after
  // Kyrel, whose name is 7 letters longer, so letters left over from it would show here.
  EXPECT_EQ(Cells(Screen(run, yoxel), 17, 8, 24), "║Name:The Yoxel        ║");
  EXPECT_EQ(Cells(Screen(run, yoxel), 19, 8, 24), "║Age:999 Light Years   ║");
  EXPECT_EQ(Cells(Screen(run, yoxel), 13, 2, 1), "◄");
  EXPECT_EQ(Cells(Screen(run, yoxel), 13, 39, 1), "►");
  EXPECT_EQ(Cells(Screen(run, kyrel), 17, 8, 24), "║Name:Kyrel Brankovell ║");

  const auto starts =
      Records(run.trace, [](const TraceRecord& r) { return r.at == "screenStart"; });
  // Exactly one screen was begun, so the character checked next belongs to the run started after
  // the unlock.
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ((*starts[0])["character"], 5);
  // Takes in the records of every other kind; the last must be the Esc press that left the run.
  const auto frames =
      Records(run.trace, [](const TraceRecord& r) { return r.at != "screenStart"; });
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back()->at, "esc");
  EXPECT_EQ(frames.back()->key, "\x1b");

  // Read from the folder the run played in. The installed copy is a different file, which the
  // replay does not write to.
  EXPECT_EQ(s.ReadGameFile("state._dt"), SavedLine({0, 1}))
      << "the Monk's flag kept, The Yoxel's set";
}

namespace fs = std::filesystem;

// Maps each file name to its bytes, so comparing two folders shows added, missing and changed
// files alike.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The installed game's way: a read-only art folder shared by all, and the
// player's own save folder, made at the first start.
TEST(UnlockKey, ChangesTheSaveFolderAndLeavesAReadOnlyArtFolderAsItWas) {
  Scenario s;
  const fs::path art = s.base(), save = s.dir.path() / "home" / ".local" / "share" / "zwerk-day";
  const auto installed = Contents(art);
  for (const auto& [name, bytes] : installed) ::chmod((art / name).c_str(), 0444);
  ::chmod(art.c_str(), 0555);
  struct Writable {
    fs::path folder;
    ~Writable() { ::chmod(folder.c_str(), 0755); }
  } restore{art};

  UnlockAndLeave(s);
  const RunResult run = RunProgram(
      ReplayProgram(), {"--data", art.string(), "--save-dir", save.string(), "--keys",
                        s.keysFile.string(), "--until", std::to_string(s.keys.last() + 5000)});

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Contents(save), (std::map<std::string, std::string>{
                                {"state._dt", SavedLine({0, 1})},
                                {"hs._dt", installed.at("hs._dt")},
                            }))
      << "the unlock written, the high scores a fresh copy, nothing else";
  EXPECT_EQ(installed.at("state._dt"), SavedLine({0, 0}));
  EXPECT_EQ(Contents(art), installed) << "the art folder is as it was installed";
}

// A replay without --save-dir saves as the game would, but into a folder of
// its own: the data folder's fresh saved files, which seed every new
// player's, stay as shipped, and no folder is left behind.
TEST(UnlockKey, WithoutASaveFolderTheDataFolderIsNotWritten) {
  Scenario s;
  const fs::path art = s.base(), temp = s.dir.path() / "temp";
  fs::create_directories(temp);
  const auto shipped = Contents(art);
  UnlockAndLeave(s);
  const ScopedVariable tmpdir("TMPDIR", temp.c_str());
  const RunResult run =
      RunProgram(ReplayProgram(), {"--data", art.string(), "--keys", s.keysFile.string(), "--until",
                                   std::to_string(s.keys.last() + 5000)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Contents(art), shipped) << "the data folder as shipped";
  EXPECT_TRUE(fs::is_empty(temp)) << "the saves' folder is gone";
  EXPECT_EQ(shipped.at("state._dt"), SavedLine({0, 0}));
}

}  // namespace
}  // namespace zwerk::test::replay
