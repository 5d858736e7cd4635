// Text from outside printed in a message stays on one line and never reaches
// the terminal as a control: what prints is kept, the rest becomes '?'.
#include "os/terminal_text.h"

#include <gtest/gtest.h>

namespace zwerk {
namespace {

TEST(TerminalTextTest, ControlsAndBrokenUtf8BecomeQuestionMarks) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain/path x", "plain/path x"},
      {"two\nlines\r", "two?lines?"},
      {"\x1b[2J\x1b]0;title\x07", "?[2J?]0;title?"},
      {std::string("nul\0byte", 8), "nul?byte"},
      {"del\x7f", "del?"},
      {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x9b\xb9", "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x9b\xb9"},
      {"c1 \xc2\x9b"
       "31m",
       "c1 ??31m"},  // U+009B, the one-byte CSI
      {"raw \x9b"
       "31m",
       "raw ?31m"},                       // the same as a lone byte
      {"cut \xe2\x86", "cut ??"},         // a sequence the end cuts short
      {"long \xc0\xaf", "long ??"},       // an overlong '/'
      {"half \xed\xa0\x80", "half ???"},  // a UTF-16 surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(ForTerminal(c.in), c.out) << c.in;
}

TEST(TerminalTextTest, LongTextIsCutWithoutSplittingACharacter) {
  EXPECT_EQ(ForTerminal(std::string(5000, 'x'), 10), "xxxxxxxxxx...");
  EXPECT_EQ(ForTerminal("abcdefghij", 10), "abcdefghij");
  EXPECT_EQ(ForTerminal("abcdefghi\xc3\xa9", 10), "abcdefghi...");
  EXPECT_LE(ForTerminal(std::string(1 << 20, '\n')).size(), 203u);
}

}  // namespace
}  // namespace zwerk
