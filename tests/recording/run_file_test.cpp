// Run files read back exactly as they were written, and anything else is
// refused with one line that says what is wrong.
#include "recording/run_file.h"

#include <gtest/gtest.h>

#include "device/key_string.h"

namespace zwerk::recording {
namespace {

// An attempt with something unusual in every part: a late start with
// nanoseconds, keys stamped before it (taken at its first look), modifiers,
// keys at one moment, negative and extreme record values.
RunFile Unusual() {
  RunFile run;
  run.program = ThisProgram();
  // In nanoseconds, so a little over 123 seconds. The digits below a millisecond would be lost by
  // any rounding on the way through the text.
  run.start = 123'456'789'012;
  run.state.level = 4;
  run.state.character = 6;
  run.state.gameSpeed = 2;
  run.state.score = -5;
  run.state.lives = 2;
  run.state.kickflipActive = 1;
  // This counter and the next take the two ends of a signed 16-bit number, 32767 and -32768.
  run.state.kickflipCounter = 32767;
  run.state.pacingCounter = -32768;
  // Key strings in the state are written in hex. This one appears as 0048, whose first byte is
  // zero and could not stand in the text as it is.
  run.state.lastKey = keys::kUp;
  // Written as two small hex digits per part, so this entry reads 3f0001. 63 is the most a part
  // may hold; the refusal test turns it into 40, which is 64. Filling the first and the last entry
  // makes a shifted or shortened palette show.
  run.device.palette[0] = {63, 0, 1};
  run.device.palette[255] = {7, 63, 62};
  run.device.textColour = 2;
  run.device.idlePolls = 3;
  // The second and third keys share one nanosecond, so their order in the file is all that tells
  // which came first.
  run.keys = {{run.start, {"\r"}},
              {run.start + 1, {""}},
              {run.start + 1, {keys::Extended(77)}},
              {run.start + 90'000'000'007, {" "}}};
  run.score = 32767;
  return run;
}

TEST(RunFile, WhatIsWrittenReadsBackAsItWas) {
  const RunFile run = Unusual();
  const std::string text = FormatRun(run);
  const RunFile back = ParseRun(text);
  EXPECT_EQ(back.program, run.program);
  EXPECT_EQ(back.start, run.start);
  EXPECT_EQ(back.score, run.score);
  // The device is compared as a whole, but the state only by a few of its fields.
  EXPECT_EQ(back.device, run.device);
  EXPECT_EQ(back.state.level, 4);
  EXPECT_EQ(back.state.character, 6);
  EXPECT_EQ(back.state.pacingCounter, -32768);
  EXPECT_EQ(back.state.lastKey, keys::kUp);
  EXPECT_EQ(back.state.menuKey, "");
  ASSERT_EQ(back.keys.size(), run.keys.size());
  for (std::size_t i = 0; i < run.keys.size(); ++i) {
    EXPECT_EQ(back.keys[i].at, run.keys[i].at) << i;
    EXPECT_EQ(back.keys[i].event.keyString, run.keys[i].event.keyString) << i;
  }
  // Writing the run again and comparing the text also covers the state lines not compared above,
  // such as the lives.
  EXPECT_EQ(FormatRun(back), text) << "one writer, one form";
  EXPECT_TRUE(text.starts_with("zwerk-day run 1\nprogram zwerk-day ")) << text;
}

TEST(RunFile, AKeyStampedBeforeTheStartIsTakenAtIt) {
  RunFile run = Unusual();
  // Stamped 5 ms before the start, yet placed after a key stamped at the start. It reads back at
  // the start itself and keeps its place, so the order of the keys outweighs their stamps.
  run.keys.insert(run.keys.begin() + 1, {run.start - 5'000'000, {"Y"}});
  const RunFile back = ParseRun(FormatRun(run));
  EXPECT_EQ(back.keys[1].at, run.start);
  EXPECT_EQ(back.keys[1].event.keyString, "Y");
}

// Changes the first match only, in a copy of the text. If the piece is missing the text comes back
// unchanged, so the check fails the test at that point and shows that the writer's form has moved
// on from the case.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(RunFile, AnythingElseIsRefusedWithOneLine) {
  // Most cases are this text with one change, so the refusal can be laid to that change. It ends
  // in "end" and a line break: dropping 4 characters loses the whole line, dropping 1 just the
  // break.
  const std::string good = FormatRun(Unusual());
  // The count of keys decides where "end" is looked for. With 5 announced and 4 present, "end" is
  // read as a fifth key and fails as a delay; with 3 announced, the fourth key stands where "end"
  // is expected.
  const struct {
    std::string what, text, message;
  } cases[] = {
      {"empty", "", "not a run file"},
      {"noise", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a run file"},
      {"a key script", "500 Enter\n", "not a run file"},
      {"cut short", good.substr(0, good.size() / 2), "cut short"},
      {"cut before its end line", good.substr(0, good.size() - 4), "cut short"},
      {"no line end after end", good.substr(0, good.size() - 1), "cut short"},
      {"a newer form", Replaced(good, "run 1\n", "run 2\n"),
       "newer version: this one reads form 1"},
      {"a form of no number", Replaced(good, "run 1\n", "run x\n"), "not a run file"},
      {"other rules", Replaced(good, "rules 1\n", "rules 2\n"), "plays rules 1 only"},
      {"level 6", Replaced(good, "level 4\n", "level 6\n"), "line 4: level"},
      {"a score past 16 bits", Replaced(good, "score 32767\n", "score 32768\n"), "line 7: score"},
      {"a score with a plus", Replaced(good, "score 32767\n", "score +3\n"), "line 7: score"},
      {"a palette colour past 6 bits", Replaced(good, "palette 3f0001", "palette 400001"),
       "colour 0 is past"},
      {"a palette in capitals", Replaced(good, "palette 3f0001", "palette 3F0001"), "palette"},
      {"a state line missing", Replaced(good, "state lives 2\n", ""), "state lives"},
      {"a key too few", Replaced(good, "keys 4\n", "keys 5\n"), "\"end\" is not a delay"},
      {"a key too many", Replaced(good, "keys 4\n", "keys 3\n"), "\"end\" expected"},
      {"an unknown key", Replaced(good, "0 Enter\n", "0 Hyper\n"), "unknown key"},
      {"a comment among the keys", Replaced(good, "0 Enter\n", "# Enter\n"), "a key line"},
      {"more after the end", good + "end\n", "more after"},
      {"a key line as no writer writes it", Replaced(good, "0 Enter\n", "0.000 Enter\n"),
       "not as a run file writes it"},
      {"two blanks in a key line", Replaced(good, "0 Enter\n", "0  Enter\n"),
       "not as a run file writes it"},
      {"a start with a leading zero", Replaced(good, "start 123456", "start 0123456"), "start"},
      {"a key string that is no hex", Replaced(good, "state lastKey 0048", "state lastKey 0g"),
       "state lastKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ParseRun(c.text);
      // Reached only when the text was accepted. An exception of another type is not caught here
      // and fails the test through the framework.
      ADD_FAILURE() << "read";
    } catch (const RunFileError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace zwerk::recording
