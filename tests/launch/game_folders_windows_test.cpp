// The folders as Windows names them: the saves in the roaming AppData folder,
// the pictures in the user's own, paths written with backslashes, and the
// first start's copies made as on Linux.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "launch/game_folders.h"
#include "tests/support/test_support.h"

namespace zwerk::launch {
namespace {

namespace fs = std::filesystem;

// The length is compared first because the subtraction is unsigned: with a text of 3 characters
// and an end of 9 it would wrap to a huge position, and compare would throw.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(WindowsFolders, SavesInAppDataPicturesInTheUsersFolderAndTheArtBesideTheProgram) {
  // Takes the real folders of the user running the tests, so only their ends can be compared.
  const Surroundings around = Surroundings::OfThisProcess();
  ASSERT_TRUE(around.userDataFolder);
  ASSERT_TRUE(around.userPicturesFolder);
  EXPECT_TRUE(EndsWith(*around.userDataFolder, "\\AppData\\Roaming")) << *around.userDataFolder;
  EXPECT_TRUE(EndsWith(*around.userPicturesFolder, "\\Pictures")) << *around.userPicturesFolder;
  EXPECT_EQ(around.executable.filename(), "launch_tests.exe");

  GameOptions options;
  Surroundings nowhere = around;
  // Cleared in a copy, because a variable set on the machine would come before the folder beside
  // the program.
  nowhere.dataDirVariable.reset();
  const GameFolders folders = FindGameFolders(options, nowhere);
  EXPECT_EQ(folders.save.string(), *around.userDataFolder + "\\zwerk-day");
  EXPECT_EQ(folders.screenshots.string(), *around.userPicturesFolder + "\\zwerk-day");
  // Paths compare part by part, so this does not show which separator was used; the loop below
  // looks at the text for that.
  EXPECT_EQ(folders.art, around.executable.parent_path() / "data");
  for (const fs::path& folder : {folders.save, folders.screenshots, folders.art})
    EXPECT_EQ(folder.string().find('/'), std::string::npos) << "as Windows writes it: " << folder;
}

TEST(WindowsFolders, AFirstStartCopiesTheFreshFilesAndNeverReplacesTheSavedOnes) {
  test::TempDir art, saves;
  art.Write("state._dt", " 0             0 \r\n");
  art.Write("hs._dt", " 0             0             0             0             0 \r\n");
  // Only the art and save folders are filled in. The save folder is a name inside the temporary
  // one and is not made yet.
  const GameFolders folders{art.path(), saves.path() / "zwerk-day", {}, {}};
  EXPECT_EQ(PrepareSaveFolder(folders), std::nullopt);
  for (const char* name : {"state._dt", "hs._dt"})
    EXPECT_EQ(test::ReadFile(folders.save / name), art.Read(name)) << name;

  saves.Write("zwerk-day/state._dt", " 1 1\r\n");
  // One file now holds the player's text and the other is missing, so a single start shows both
  // the keeping and the copying.
  fs::remove(folders.save / "hs._dt");
  EXPECT_EQ(PrepareSaveFolder(folders), std::nullopt);
  EXPECT_EQ(saves.Read("zwerk-day/state._dt"), " 1 1\r\n") << "the player's own stays";
  EXPECT_EQ(saves.Read("zwerk-day/hs._dt"), art.Read("hs._dt")) << "only the missing one is made";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folders.save))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"hs._dt", "state._dt"})) << "no temporary file";

  // Both copies must go: with hs._dt still saved, nothing would have to be read from the art
  // folder.
  fs::remove(folders.save / "hs._dt");
  fs::remove(art.path() / "hs._dt");
  const std::optional<FolderProblem> problem = PrepareSaveFolder(folders);
  // Stops here if no problem came back, since the next lines read through the optional.
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->cause, "File not found");
  EXPECT_EQ(problem->place, (art.path() / "hs._dt").string());
}

}  // namespace
}  // namespace zwerk::launch
