// Screenshot names: every picture taken gets a name of its own, however many
// are taken within one second and whatever the folder already holds.
#include "host/screenshot.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <set>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace zwerk::test {
namespace {

namespace fs = std::filesystem;

TEST(ScreenshotTest, PicturesTakenWithinOneSecondAllGetNamesOfTheirOwn) {
  const struct {
    settings::Aspect aspect;
    std::size_t filesEach;
  } cases[] = {{settings::Aspect::kFourThree, 2}, {settings::Aspect::kSquare, 1}};
  for (const auto& c : cases) {
    TempDir dir;
    const Frame frame;
    // In a child, so a name search that never ends fails the test instead of hanging it.
    const ChildResult result = InChild([&] {
      ::alarm(20);
      std::string names;
      for (int shot = 0; shot < 4; ++shot)
        for (const fs::path& file :
             host::SaveScreenshot(frame, dir.path(), c.aspect, 1'700'000'000))
          names += file.filename().string() + "\n";
      return names;
    });
    ASSERT_TRUE(result.exited) << "ended by signal " << result.status;
    std::set<std::string> distinct;
    std::size_t count = 0;
    for (std::size_t at = 0, end; (end = result.output.find('\n', at)) != std::string::npos;
         at = end + 1, ++count)
      distinct.insert(result.output.substr(at, end - at));
    EXPECT_EQ(count, 4 * c.filesEach) << result.output;
    EXPECT_EQ(distinct.size(), count) << "a name was used twice:\n" << result.output;
    EXPECT_EQ(static_cast<std::size_t>(
                  std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator())),
              count);
  }
}

TEST(ScreenshotTest, AFourThreeCopyLeftAloneStillKeepsItsNameFree) {
  TempDir dir;
  const Frame frame;
  const auto first =
      host::SaveScreenshot(frame, dir.path(), settings::Aspect::kFourThree, 1'700'000'000);
  ASSERT_EQ(first.size(), 2u);
  fs::remove(first[0]);  // the player kept only the big copy
  const ChildResult result = InChild([&] {
    ::alarm(20);
    const auto again =
        host::SaveScreenshot(frame, dir.path(), settings::Aspect::kFourThree, 1'700'000'000);
    return again.front().filename().string() + " " + again.back().filename().string();
  });
  ASSERT_TRUE(result.exited) << "ended by signal " << result.status;
  EXPECT_EQ(result.output.find(first[0].filename().string()), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(first[1].filename().string()), std::string::npos) << result.output;
}

// A picture that cannot be written says why in a few words, for the window's
// title, and leaves nothing of itself behind: not even the first of its two
// files when the second fails.
TEST(ScreenshotTest, APictureThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  // A picture of noise, which its 1600x1200 copy cannot squeeze into the
  // size of the 320x200 one.
  Frame frame;
  std::uint32_t noise = 12345;
  for (std::uint8_t& b : frame.bytes)
    b = static_cast<std::uint8_t>((noise = noise * 1103515245 + 12345) >> 24);
  rlim_t between = 0;
  {
    TempDir sizes;
    const auto files = host::SaveScreenshot(frame, sizes.path(), settings::Aspect::kFourThree, 0);
    ASSERT_EQ(files.size(), 2u);
    const auto small = fs::file_size(files[0]), large = fs::file_size(files[1]);
    ASSERT_LT(small + 1000, large);
    between = static_cast<rlim_t>((small + large) / 2);
  }
  const struct {
    const char* what;
    std::function<void(const fs::path& folder)> make;
    rlim_t sizeLimit;  // RLIM_INFINITY: none
    const char* cause;
  } cases[] = {
      {"a file where the folder goes", [](const fs::path& f) { std::ofstream(f.string()) << "x"; },
       RLIM_INFINITY, "Not a directory"},
      {"a file where its parent goes",
       [](const fs::path& f) {
         fs::remove(f.parent_path());
         std::ofstream(f.parent_path().string()) << "x";
       },
       RLIM_INFINITY, "Not a directory"},
      {"a read-only folder",
       [](const fs::path& f) {
         fs::create_directories(f);
         GiveToPlayer(f);
         fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec);
       },
       RLIM_INFINITY, "Permission denied"},
      // Room for the 320x200 picture but not its 1600x1200 copy.
      {"a file-size limit",
       [](const fs::path& f) {
         fs::create_directories(f);
         GiveToPlayer(f);
       },
       between, "File too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directories(dir.path() / "pictures");
    GiveToPlayer(dir.path() / "pictures");
    const fs::path folder = dir.path() / "pictures" / "zwerk-day";
    c.make(folder);
    const ChildResult result = InChild([&] {
      BecomeThePlayer();
      ::signal(SIGXFSZ, SIG_IGN);  // as the game does: a write that fails, no kill
      const rlimit limit{c.sizeLimit, c.sizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      try {
        host::SaveScreenshot(frame, folder, settings::Aspect::kFourThree, 1'700'000'000);
        return std::string("saved");
      } catch (const host::ScreenshotError& e) {
        return e.cause() + "|" + e.what();
      }
    });
    ASSERT_TRUE(result.exited) << "ended by signal " << result.status;
    EXPECT_EQ(result.output.substr(0, result.output.find('|')), c.cause) << result.output;
    if (fs::is_directory(folder)) {
      EXPECT_TRUE(fs::is_empty(folder)) << "no part of a picture is left";
    }
  }
}

}  // namespace
}  // namespace zwerk::test
