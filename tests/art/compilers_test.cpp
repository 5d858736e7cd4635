// The data files do not depend on the compiler that built the generator: the
// sanitizer build (another compiler) compares its output with the main build's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/art/generated.h"

namespace zwerk::art::test {
namespace {

namespace fs = std::filesystem;

TEST(DataFiles, SameWhicheverCompilerBuiltTheGenerator) {
  const char* other = std::getenv("ZWERK_OTHER_DATA_DIR");
  if (!other || !*other) GTEST_SKIP() << "ZWERK_OTHER_DATA_DIR names no other build's data";
  for (const auto& [name, bytes] : Generated()) {
    std::ifstream in(fs::path(other) / name, std::ios::binary);
    ASSERT_TRUE(in) << name << " is missing from " << other;
    const std::vector<std::uint8_t> theirs(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(theirs.size(), bytes.size()) << name;
    const auto [mine, at] = std::mismatch(bytes.begin(), bytes.end(), theirs.begin());
    EXPECT_EQ(mine, bytes.end()) << name << " differs first at byte " << (mine - bytes.begin());
  }
}

}  // namespace
}  // namespace zwerk::art::test
