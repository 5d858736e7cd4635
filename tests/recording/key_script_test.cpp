// Key scripts as recordings write them: every key string has a name that
// reads back as itself, and delays keep every nanosecond.
#include "recording/key_script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "device/key_string.h"

namespace zwerk::recording {
namespace {

TEST(KeyScript, EveryKeyStringHasANameThatReadsBackAsItself) {
  std::vector<std::string> keyStrings = {""};
  for (int b = 1; b < 256; ++b) keyStrings.emplace_back(1, static_cast<char>(b));
  for (int scan = 0; scan < 256; ++scan)
    keyStrings.push_back(keys::Extended(static_cast<unsigned char>(scan)));
  for (const std::string& k : keyStrings) {
    const std::string name = KeyNameOf(k);
    EXPECT_EQ(name.find_first_of(" \t\r\n"), std::string::npos) << "one word: " << name;
    EXPECT_EQ(KeyStringOf(name), k) << name;
  }
  // The usual names where there are some.
  EXPECT_EQ(KeyNameOf(keys::kUp), "Up");
  EXPECT_EQ(KeyNameOf(keys::kEnter), "Enter");
  EXPECT_EQ(KeyNameOf("Y"), "Y");
  EXPECT_EQ(KeyNameOf(std::string(1, '\x81')), "Char:129");
  EXPECT_EQ(KeyNameOf(keys::Extended(76)), "Scan:76");
}

TEST(KeyScript, LinesWrittenReadBackAtTheSameNanosecond) {
  const std::vector<std::pair<host::Nanos, std::string>> presses = {
      {0, keys::kEnter},         {1, "a"},      {14'268'123, keys::kUp},
      {500'000'000, keys::kEsc}, {999'999, ""}, {123'456'789'012, keys::Extended(68)},
  };
  std::string script;
  host::Nanos last = 0, at = 0;
  std::vector<host::Nanos> times;
  for (const auto& [delay, key] : presses) {
    at += delay;
    times.push_back(at);
    script += KeyScriptLine(at - last, key);
    last = at;
  }
  EXPECT_EQ(KeyScriptLine(14'268'123, keys::kUp), "14.268123 Up\n");
  EXPECT_EQ(KeyScriptLine(500'000'000, keys::kEsc), "500 Esc\n");
  std::istringstream in(script);
  const auto read = ParseKeyScript(in);
  ASSERT_EQ(read.size(), presses.size()) << script;
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].at, times[i]) << script;
    EXPECT_EQ(read[i].event.keyString, presses[i].second);
  }
}

}  // namespace
}  // namespace zwerk::recording
