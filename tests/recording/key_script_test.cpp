// Key scripts as recordings write them: every key string has a name that
// reads back as itself, and delays keep every nanosecond.
#include "recording/key_script.h"

#include <gtest/gtest.h>

#include <optional>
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

namespace zwerk::recording {
namespace {

// `count` copies of `piece` as a stream, without holding them in memory.
class Repeated : public std::streambuf {
 public:
  Repeated(std::string piece, std::size_t count) : piece_(std::move(piece)), left_(count) {}

 protected:
  int_type underflow() override {
    if (left_ == 0) return traits_type::eof();
    --left_;
    setg(piece_.data(), piece_.data(), piece_.data() + piece_.size());
    return traits_type::to_int_type(piece_[0]);
  }

 private:
  std::string piece_;
  std::size_t left_;
};

struct Refusal {
  std::int64_t line;
  std::string message;
};

std::optional<Refusal> RefusalOf(std::streambuf& source) {
  std::istream in(&source);
  try {
    ParseKeyScript(in);
  } catch (const KeyScriptError& e) {
    return Refusal{e.line, e.what()};
  }
  return std::nullopt;
}

// Whatever a file holds, reading it stops early with a short message: a
// device that never ends, one endless line, more lines than any recording.
TEST(KeyScriptBounds, HugeInputIsRefusedEarlyWithAShortMessage) {
  const struct {
    const char* what;
    std::string piece;
    std::size_t count;
    std::int64_t line;
    std::string_view says;
  } cases[] = {
      {"zero bytes, as /dev/zero gives", std::string(4096, '\0'), 1 << 14, 1, "longer than"},
      {"one long line of digits", std::string(4096, '7'), 1 << 14, 1, "longer than"},
      {"a long line after good ones", "10 Up\n" + std::string(1 << 20, ' ') + "x\n", 1, 2,
       "longer than"},
      {"more presses than any recording", "0 Up\n", kMaxKeyScriptLines + 5, kMaxKeyScriptLines + 1,
       "more than"},
      {"more blank lines than any recording", "\n", kMaxKeyScriptLines + 5, kMaxKeyScriptLines + 1,
       "more than"},
  };
  for (const auto& c : cases) {
    Repeated source(c.piece, c.count);
    const std::optional<Refusal> refusal = RefusalOf(source);
    ASSERT_TRUE(refusal) << c.what;
    EXPECT_EQ(refusal->line, c.line) << c.what;
    EXPECT_NE(refusal->message.find(c.says), std::string::npos)
        << c.what << ": " << refusal->message;
    EXPECT_LT(refusal->message.size(), 400u) << c.what;
    EXPECT_EQ(refusal->message.find('\0'), std::string::npos) << c.what;
  }
}

// What a message quotes of a line prints as one line of plain characters,
// and a byte-order mark some editors put first is no part of the first line.
TEST(KeyScriptBounds, QuotedTextIsEscapedAndAByteOrderMarkIsSkipped) {
  const struct {
    std::string script;
    std::string_view says;  // empty: the script reads
  } cases[] = {
      {"10 \x1b[2J\n", "unknown key \"?[2J\""},
      {"1\x1b]0;x\x07 Up\n", "\"1?]0;x?\" is not a delay"},
      {"10 Up Down\x1b[1m\n", "after \"Up\""},
      {"\xef\xbb\xbf"
       "10 Up\n20 Enter\n",
       ""},
      {"\xef\xbb\xbf# a comment first\n10 Up\n20 Enter\n", ""},
      {"10 Up\n\xef\xbb\xbf"
       "20 Enter\n",
       "not a delay"},  // only at the very start
  };
  for (const auto& c : cases) {
    std::istringstream in(c.script);
    std::string message;
    std::size_t presses = 0;
    try {
      presses = ParseKeyScript(in).size();
    } catch (const KeyScriptError& e) {
      message = e.what();
    }
    if (c.says.empty()) {
      EXPECT_EQ(message, "") << c.script;
      EXPECT_EQ(presses, 2u) << c.script;
    } else {
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
      EXPECT_EQ(message.find_first_of("\x1b\x07\n"), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace zwerk::recording
