// A console opened for the program alone is kept open at its end; a shared
// one, or one whose keys or words go elsewhere, never is.
#include "launch/own_console.h"

#include <gtest/gtest.h>

namespace zwerk::launch {
namespace {

TEST(OwnConsole, KeptOpenOnlyWhenItsOwnAndAnswerable) {
  struct Case {
    ConsoleFacts facts;
    bool kept;
  };
  for (const Case& c : {Case{{1, true, true}, true},       // double-clicked
                        Case{{2, true, true}, false},      // in cmd
                        Case{{3, true, true}, false},      // in cmd under another program
                        Case{{0, false, false}, false},    // no console
                        Case{{1, false, true}, false},     // keys from a file
                        Case{{1, true, false}, false}}) {  // words into a file
    SCOPED_TRACE(testing::Message() << c.facts.programs << c.facts.input << c.facts.output);
    EXPECT_EQ(KeepOpenAtEnd(c.facts), c.kept);
  }
}

}  // namespace
}  // namespace zwerk::launch
