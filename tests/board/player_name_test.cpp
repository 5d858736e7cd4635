// The names a board shows: what is taken and what is refused, and why.
#include "tools/board/player_name.h"

#include <gtest/gtest.h>

namespace zwerk::board {
namespace {

TEST(PlayerName, TakesShortComposedNamesAndSaysWhyOthersAreRefused) {
  const struct {
    std::string name;
    const char* refusal;  // nullptr: taken
  } cases[] = {
      {"Wex", nullptr},
      {"José Ö 東京 🛹", nullptr},
      {std::string(24, 'x'), nullptr},
      {"ééééééééééééééééééééééé\xc3\xa9", nullptr},  // 24 characters, 48 bytes
      {"", "needed"},
      {std::string(25, 'x'), "24"},
      {"Jose\xcc\x81", "NFC"},  // e and a combining acute: not composed
      {"a\tb", "control"},
      {"a\x7f", "control"},
      {"a\xc2\x85", "control"},  // NEL
      {"a\xe2\x80\xae"
       "b",
       "control"},  // right-to-left override
      {"a\xe2\x80\xa8"
       "b",
       "control"},  // line separator
      {"\xff", "UTF-8"},
      {"\xc0\xaf", "UTF-8"},      // an overlong slash
      {"\xed\xa0\x80", "UTF-8"},  // a lone surrogate
      {"   ", "spaces"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> problem = NameProblem(c.name);
    if (!c.refusal) {
      EXPECT_FALSE(problem) << *problem;
    } else {
      ASSERT_TRUE(problem);
      EXPECT_NE(problem->find(c.refusal), std::string::npos) << *problem;
    }
  }
}

}  // namespace
}  // namespace zwerk::board
