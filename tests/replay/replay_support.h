#pragma once
// Running zwerk-replay as a separate program and reading what it recorded.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace zwerk::test::replay {

// One line of a --trace file.
struct TraceRecord {
  std::string at;
  std::int64_t t = 0;
  std::string key;                     // the bytes of lastKey
  std::vector<std::string> names;      // every key of the object, in file order
  std::map<std::string, int> numbers;  // bail and the GameState fields
  int operator[](const std::string& name) const;
};

std::vector<TraceRecord> ReadTrace(const std::filesystem::path& file);

// The screens printed by --text and --final-text, by label ("1500", "end").
using TextDumps = std::map<std::string, std::vector<std::string>>;
TextDumps ParseTextDumps(const std::string& out);
// `count` cells of a dumped screen from 1-based row and column, as UTF-8.
std::string Cells(const std::vector<std::string>& screen, int row, int column, int count);

struct RunResult {
  int status = -1;
  std::string out, err;
  std::vector<TraceRecord> trace;  // when a trace was asked for
  TextDumps texts;
};

// The build's programs, from ZWERK_BUILD_DIR.
std::filesystem::path BuildDir();
std::filesystem::path ReplayProgram();
// The repository's docs/scripts folder.
std::filesystem::path ScriptsDir();

// Sets an environment variable (or, with nullptr, removes it) for the
// programs a test starts, and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Runs a program with arguments (no shell) and collects its exit status and
// output; with `stdoutTo`, its standard output goes there instead (/dev/full).
RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& stdoutTo = {});

// How many times `piece` stands in `text` (a message said once, say).
std::size_t Count(const std::string& text, const std::string& piece);

// A program found on PATH, or empty.
std::filesystem::path FindOnPath(const std::string& name);
// A program started in the background in folder `cwd`, its output to `log`.
// Stopped (asked, then forced) when it goes out of scope.
class Background {
 public:
  Background(const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::filesystem::path& cwd, const std::filesystem::path& log);
  ~Background() { Stop(); }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  bool Running();
  // Sends `number` to the program while it runs.
  void Signal(int number);
  int pid() const { return pid_; }
  // Returns the exit status, or -1 when it had to be killed by a signal.
  int Stop();

 private:
  int pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

// Waits until `file` holds `text`, `program` has ended or `limitMs` of real
// time have passed; true when the text came.
bool WaitForText(const std::filesystem::path& file, const std::string& text, Background& program,
                 std::int64_t limitMs);

// Key presses at absolute virtual times, written as a DELAY KEY script.
class KeyScript {
 public:
  void At(std::int64_t ms, std::string key);
  void After(std::int64_t delayMs, std::string key) { At(last_ + delayMs, std::move(key)); }
  std::int64_t last() const { return last_; }
  std::string Text() const;

 private:
  std::vector<std::pair<std::int64_t, std::string>> presses_;
  std::int64_t last_ = 0;
};

// The presses from the first splash to the main menu, one every `gapMs`.
void PassIntro(KeyScript& keys, std::int64_t gapMs = 500);

// A game folder made from the generated data, a key script, and replays of it.
class Scenario {
 public:
  Scenario();

  // Runs the replay on the folder with the script so far, a trace, and `args`.
  RunResult Run(std::int64_t untilMs, std::vector<std::string> args = {});

  // Presses `key` so that the frame drawing the skater at `x` on this level and
  // screen reads it, the first such frame after the last press. Returns that
  // press's time. Fails the test (and returns -1) when no such frame comes.
  std::int64_t PressInFrame(int level, int screen, int x, const std::string& key);

  // A press `delayMs` after the first trace record after the last press that
  // `pick` accepts.
  std::int64_t PressAfterRecord(const std::function<bool(const TraceRecord&)>& pick,
                                std::int64_t delayMs, const std::string& key);

  // The installed files, which a test may change before running, and the
  // folder the last run played in.
  std::filesystem::path base() const { return dir.path() / "installed"; }
  std::filesystem::path game() const { return dir.path() / "game"; }
  std::string ReadGameFile(const std::string& name) const { return dir.Read("game/" + name); }

  TempDir dir;
  KeyScript keys;
  std::filesystem::path keysFile, traceFile;
};

// The records `pick` accepts, in order.
std::vector<const TraceRecord*> Records(const std::vector<TraceRecord>& trace,
                                        const std::function<bool(const TraceRecord&)>& pick);
// The frame-end records ("frame" and "screenEnd") of one screen.
std::vector<const TraceRecord*> FramesOf(const std::vector<TraceRecord>& trace, int level,
                                         int screen);
// A dumped screen by its label ("end" or the time in ms); empty when it was not printed.
const std::vector<std::string>& Screen(const RunResult& run, const std::string& label);
const std::vector<std::string>& Screen(const RunResult& run, std::int64_t atMs);
// The whole dumped screen as one text, rows joined by line feeds.
std::string Joined(const std::vector<std::string>& screen);

// On screen 1 of `level`, with no trick played: three bails at `bailX`, each
// ended by Space, then the game over's level end passed with a key. Leaves the
// continuation menu open (or, on level 5, the run going on).
void LoseAllLives(Scenario& scenario, int level, int bailX);

// The key string of an arrow key's script name ("Up", "Down", "Left", "Right").
std::string ArrowKeyString(const std::string& name);

// Every file under `dir` and its bytes (a folder, a pipe: a mark of its
// own): what "nothing written" is held against.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& dir);

// A saved file in the game's own form: each item but the last in a field of
// 14 characters, a sign position, the digits and a space, then CR LF.
std::string SavedLine(const std::vector<int>& values);

}  // namespace zwerk::test::replay
