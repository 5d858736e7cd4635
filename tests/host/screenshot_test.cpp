// Screenshot names: every picture taken gets a name of its own, however many
// are taken within one second and whatever the folder already holds.
#include "host/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace zwerk::test {
namespace {

namespace fs = std::filesystem;

TEST(ScreenshotTest, PicturesTakenWithinOneSecondAllGetNamesOfTheirOwn) {
  const struct {
    host::Aspect aspect;
    std::size_t filesEach;
  } cases[] = {{host::Aspect::kFourThree, 2}, {host::Aspect::kSquare, 1}};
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
      host::SaveScreenshot(frame, dir.path(), host::Aspect::kFourThree, 1'700'000'000);
  ASSERT_EQ(first.size(), 2u);
  fs::remove(first[0]);  // the player kept only the big copy
  const ChildResult result = InChild([&] {
    ::alarm(20);
    const auto again =
        host::SaveScreenshot(frame, dir.path(), host::Aspect::kFourThree, 1'700'000'000);
    return again.front().filename().string() + " " + again.back().filename().string();
  });
  ASSERT_TRUE(result.exited) << "ended by signal " << result.status;
  EXPECT_EQ(result.output.find(first[0].filename().string()), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(first[1].filename().string()), std::string::npos) << result.output;
}

}  // namespace
}  // namespace zwerk::test
