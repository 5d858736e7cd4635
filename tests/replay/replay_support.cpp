/*
 * Runs the replay driver and other programs as child processes and turns what they write into
 * values a test can compare. A Scenario keeps its own copy of the data and a list of timed
 * presses; a run writes the presses out, starts the driver on a fresh game folder, and returns its
 * status, output, screens and parsed trace. Presses can be placed from what an earlier trace
 * shows, which relies on the same keys giving the same trace again. Programs that must stay up
 * while a test acts on them go through Background, which polls, signals and reaps its child.
 */
#include "tests/replay/replay_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program. Children are started with it, so a variable set
// through ScopedVariable reaches them.
extern char** environ;

namespace zwerk::test::replay {

namespace fs = std::filesystem;

// Throws for an absent field instead of giving 0, so a misspelt name cannot pass for a value. `t`,
// `at` and the key bytes are not among the numbers.
int TraceRecord::operator[](const std::string& name) const {
  const auto found = numbers.find(name);
  if (found == numbers.end()) throw std::out_of_range("trace record has no " + name);
  return found->second;
}

namespace {

// Just enough JSON for the trace: one flat object of strings, integers and
// arrays of integers.
class RecordParser {
 public:
  explicit RecordParser(const std::string& line) : s_(line) {}

  // From {"at":"frame","t":120,"level":2} come at "frame", t 120, the number level 2, and the
  // names at, t, level in that order. Strings other than `at` leave only their name. An empty
  // object is refused, since a name must follow the brace.
  TraceRecord Parse() {
    TraceRecord record;
    Expect('{');
    for (;;) {
      const std::string name = String();
      Expect(':');
      record.names.push_back(name);
      if (Peek() == '"') {
        const std::string value = String();
        if (name == "at") record.at = value;
      } else if (Peek() == '[') {
        Expect('[');
        while (Peek() != ']') {
          // Each integer is one byte of the key, so [0,72] becomes the two characters
          // ArrowKeyString gives for "Up". In an array that is never closed, Integer throws at the
          // end of the line, which ends the loop.
          record.key += static_cast<char>(Integer());
          if (Peek() == ',') Expect(',');
        }
        Expect(']');
      } else {
        const long long value = Integer();
        if (name == "t")
          record.t = value;
        else
          record.numbers[name] = static_cast<int>(value);
      }
      if (Peek() == '}') break;
      Expect(',');
    }
    Expect('}');
    if (pos_ != s_.size()) Fail("text after the object");
    return record;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("bad trace line (" + what + "): " + s_);
  }
  // Past the end this gives a zero character, so callers need no bounds check: Expect then fails
  // with the whole line in its message.
  char Peek() { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected ") + c);
    ++pos_;
  }
  // The string ends at the next quote whatever stands before it, so the trace must not hold
  // escaped quotes.
  std::string String() {
    Expect('"');
    const std::size_t end = s_.find('"', pos_);
    if (end == std::string::npos) Fail("unended string");
    std::string value = s_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return value;
  }
  // std::stoll stops at the first character that is not part of the number, and `used` tells how
  // far it read: 2 for "12,". It throws when no number is there, as for true or a nested object.
  long long Integer() {
    std::size_t used = 0;
    const long long value = std::stoll(s_.substr(pos_), &used);
    pos_ += used;
    return value;
  }

  // A reference, not a copy: the line must outlive the parser, as it does in ReadTrace.
  const std::string& s_;
  std::size_t pos_ = 0;
};

// A file that cannot be opened reads as empty, so WaitForText can poll a log that does not exist
// yet.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// A missing file gives no records, but a blank or cut-off line throws.
std::vector<TraceRecord> ReadTrace(const fs::path& file) {
  std::vector<TraceRecord> records;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) records.push_back(RecordParser(line).Parse());
  return records;
}

// A line starting with '@' names the screen whose lines follow: "@100", "ab", "@200", "cd" gives
// "100" the line "ab" and "200" the line "cd". Lines before the first label are dropped.
TextDumps ParseTextDumps(const std::string& out) {
  TextDumps dumps;
  std::istringstream in(out);
  std::string line;
  std::vector<std::string>* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '@') {
      current = &dumps[line.substr(1)];
      // A label that comes again starts afresh, so its last screen is the one kept.
      current->clear();
    } else if (current) {
      current->push_back(line);
    }
  }
  return dumps;
}

// Rows and columns count from 1, and a cell is a character, not a byte: in "é=ab", column 2 and
// count 2 give "=a". A line that is too short gives fewer cells; a missing row gives a text that
// shows up in the failed comparison.
std::string Cells(const std::vector<std::string>& screen, int row, int column, int count) {
  if (row < 1 || row > static_cast<int>(screen.size()))
    return "<no row " + std::to_string(row) + ">";
  const std::string& line = screen[static_cast<std::size_t>(row - 1)];
  std::string cells;
  int cell = 1;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t length = 1;  // the bytes of one UTF-8 character
    const auto lead = static_cast<unsigned char>(line[i]);
    // Tested from the highest down, since each lower bound also admits the longer forms: 0xE2
    // starts three bytes, 0xC3 two.
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    if (cell >= column && cell < column + count) cells += line.substr(i, length);
    i += length;
    ++cell;
  }
  return cells;
}

fs::path BuildDir() {
  if (const char* dir = std::getenv("ZWERK_BUILD_DIR"); dir && *dir) return dir;
  // The suite itself lies in <build>/tests.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

fs::path ReplayProgram() { return BuildDir() / "zwerk-replay"; }

fs::path ScriptsDir() {
  // The build names the sources from the top of the tree, so __FILE__ cannot say where it is.
  return fs::path(ZWERK_SOURCE_DIR) / "docs" / "scripts";
}

// A null value removes the variable. The old value is copied before the change, as the pointer
// from getenv may not outlive it; `name` itself is kept as a pointer and must outlive this object.
ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

// A variable that was set but empty comes back empty; one that was not set is removed again.
ScopedVariable::~ScopedVariable() {
  if (old_)
    ::setenv(name_, old_->c_str(), 1);
  else
    ::unsetenv(name_);
}

// Waits for the program to end. Output goes to files, not pipes, so a child that prints a lot
// cannot block on a reader that is itself waiting for the child.
RunResult RunProgram(const fs::path& program, const std::vector<std::string>& args,
                     const fs::path& stdoutTo) {
  TempDir outputs;
  const fs::path outFile = stdoutTo.empty() ? outputs.path() / "out" : stdoutTo;
  const fs::path errFile = outputs.path() / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<std::string> argvStrings{program.string()};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken only once argvStrings is complete, because a later insertion could move
  // the strings.
  for (std::string& arg : argvStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  RunResult result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program.string());
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // A death by signal is told as a shell does, so SIGKILL (9) gives 137.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  // A target given by the caller is not read back: a FIFO could block here, and /dev/full yields
  // zeros without end. `out` and `texts` then stay empty.
  if (stdoutTo.empty()) result.out = ReadFile(outFile);
  result.err = ReadFile(errFile);
  result.texts = ParseTextDumps(result.out);
  return result;
}

// Moves on by one character after a match, so overlapping ones count too: "aa" is twice in "aaa".
std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

// The first folder with an executable of that name wins. Empty PATH entries, which a shell takes
// as the current folder, are passed over.
fs::path FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / name;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

Background::Background(const fs::path& program, const std::vector<std::string>& args,
                       const fs::path& cwd, const fs::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Both streams share one open file and its offset, so neither overwrites the other. This must
  // follow the opening of stream 1.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // Comes after the log is opened, so a relative log path counts from the caller's folder, while a
  // relative program path is looked up in `cwd`.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<std::string> argvStrings{program.string()};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argvStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program.string());
  pid_ = pid;
}

// The poll that finds the child ended also reaps it, after which its id may go to another process;
// `ended_` keeps any later call from waiting on or signalling that id. A child halted by SIGSTOP
// still counts as running.
bool Background::Running() {
  if (ended_) return false;
  int wstatus = 0;
  if (waitpid(pid_, &wstatus, WNOHANG) != pid_) return true;
  ended_ = true;
  status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return false;
}

void Background::Signal(int number) {
  // Only our own child, which has not been reaped, so the id is still its.
  if (Running()) ::kill(pid_, number);
}

int Background::Stop() {
  if (!Running()) return status_;
  // Only our own child, which has not been reaped, so the id is still its.
  ::kill(pid_, SIGTERM);
  // Generous: on a busy machine, under the sanitizers above all, a program
  // may take seconds to end.
  for (int i = 0; i < 300 && Running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Reached after about 30 seconds. A child halted by SIGSTOP gets here too, as it does not act on
  // SIGTERM until continued; SIGKILL works on it all the same, so the blocking wait ends.
  if (Running()) {
    ::kill(pid_, SIGKILL);
    int wstatus = 0;
    waitpid(pid_, &wstatus, 0);
    ended_ = true;
    status_ = -1;
  }
  return status_;
}

// Times count from the start of the run. Equal times are allowed; the order keeps the gaps in Text
// from being negative.
void KeyScript::At(std::int64_t ms, std::string key) {
  if (ms < last_) throw std::logic_error("presses must come in time order");
  presses_.emplace_back(ms, std::move(key));
  last_ = ms;
}

// The script holds gaps, not times: presses at 500, 500 and 800 are written with 500, 0 and 300.
std::string KeyScript::Text() const {
  std::string text;
  std::int64_t previous = 0;
  for (const auto& [at, key] : presses_) {
    text += std::to_string(at - previous) + " " + key + "\n";
    previous = at;
  }
  return text;
}

bool WaitForText(const fs::path& file, const std::string& text, Background& program,
                 std::int64_t limitMs) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    // The text is looked for before the program is checked, so one already in the file counts even
    // if the program has ended.
    if (ReadFile(file).find(text) != std::string::npos) return true;
    if (!program.Running() || std::chrono::steady_clock::now() >= limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

void PassIntro(KeyScript& keys, std::int64_t gapMs) {
  keys.After(gapMs, "Enter");  // first splash
  keys.After(gapMs, "Enter");  // second splash
  keys.After(gapMs, "Enter");  // ends a corner name's pause; the next key check skips
  keys.After(gapMs, "Enter");  // the title
}

// Both paths are built from `dir`, which must therefore be declared ahead of them.
Scenario::Scenario() : keysFile(dir.path() / "run.keys"), traceFile(dir.path() / "trace.jsonl") {
  const fs::path data = RealDataDir();
  if (data.empty() || !fs::exists(data / "bg._dt"))
    throw std::runtime_error("generated data folder not found (ZWERK_DATA_DIR)");
  fs::create_directories(base());
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), base() / entry.path().filename());
}

RunResult Scenario::Run(std::int64_t untilMs, std::vector<std::string> args) {
  dir.Write("run.keys", keys.Text());
  // Every replay starts from the installed files: the game rewrites its saved files.
  fs::remove_all(game());
  // The copy does not overwrite and would throw on a file already there, so the old folder has to
  // go first.
  fs::copy(base(), game());
  // The game plays in its own folder, as one installed: art and saves together.
  std::vector<std::string> all = {
      "--data",  game().string(),   "--save-dir", game().string(),
      "--keys",  keysFile.string(), "--until",    std::to_string(untilMs),
      "--trace", traceFile.string()};
  all.insert(all.end(), args.begin(), args.end());
  RunResult result = RunProgram(ReplayProgram(), all);
  result.trace = ReadTrace(traceFile);
  return result;
}

// Plays the keys so far and adds one press after the first matching record later than the last
// press: with that at 3000, a record at 4200 and a delay of 500, the key comes at 4700. Without a
// match the test fails but goes on, no key is added, and -1 is returned.
std::int64_t Scenario::PressAfterRecord(const std::function<bool(const TraceRecord&)>& pick,
                                        std::int64_t delayMs, const std::string& key) {
  // A minute of virtual time covers several screens at the slowest speed.
  const RunResult run = Run(keys.last() + 60'000);
  for (const TraceRecord& record : run.trace)
    if (record.t > keys.last() && pick(record)) {
      keys.At(record.t + delayMs, key);
      return keys.last();
    }
  ADD_FAILURE() << "no trace record after " << keys.last() << " ms for the press of " << key;
  return -1;
}

std::int64_t Scenario::PressInFrame(int level, int screen, int x, const std::string& key) {
  // The record of the frame before has skaterX already advanced to x; a screen
  // start has it at 1.
  return PressAfterRecord(
      [&](const TraceRecord& r) {
        // The kind is tested first because looking up a field that a record lacks throws.
        return (r.at == "frame" || r.at == "screenStart") && r["level"] == level &&
               r["screenNumber"] == screen && r["skaterX"] == x;
      },
      0, key);
}

// The pointers lead into `trace`, which must outlive the result and stay unchanged; do not pass a
// temporary.
std::vector<const TraceRecord*> Records(const std::vector<TraceRecord>& trace,
                                        const std::function<bool(const TraceRecord&)>& pick) {
  std::vector<const TraceRecord*> picked;
  for (const TraceRecord& r : trace)
    if (pick(r)) picked.push_back(&r);
  return picked;
}

// Every pass through the screen is included, in trace order, so a screen ridden again after a bail
// gives the frames of both rides.
std::vector<const TraceRecord*> FramesOf(const std::vector<TraceRecord>& trace, int level,
                                         int screen) {
  return Records(trace, [&](const TraceRecord& r) {
    return (r.at == "frame" || r.at == "screenEnd") && r["level"] == level &&
           r["screenNumber"] == screen;
  });
}

// An unknown label gives an empty screen, for which Cells reports a missing row. Otherwise the
// reference leads into `run`, which must outlive it.
const std::vector<std::string>& Screen(const RunResult& run, const std::string& label) {
  static const std::vector<std::string> none;
  const auto found = run.texts.find(label);
  return found == run.texts.end() ? none : found->second;
}

const std::vector<std::string>& Screen(const RunResult& run, std::int64_t atMs) {
  return Screen(run, std::to_string(atMs));
}

std::string Joined(const std::vector<std::string>& screen) {
  std::string text;
  for (const std::string& line : screen) text += line + "\n";
  return text;
}

// The keys so far must already lead to a ride that bails at `bailX`. Each search starts after the
// last press, so each turn finds the next bail; the whole takes four replays.
void LoseAllLives(Scenario& scenario, int level, int bailX) {
  for (int bail = 0; bail < 3; ++bail)
    // The bail panel waits for Space; the frame before the bail has advanced to bailX.
    scenario.PressAfterRecord(
        [&](const TraceRecord& r) {
          return r.at == "frame" && r["level"] == level && r["screenNumber"] == 1 &&
                 r["skaterX"] == bailX;
        },
        500, "Space");
  scenario.PressAfterRecord([](const TraceRecord& r) { return r.at == "gameOver"; }, 500, "Enter");
}

std::string ArrowKeyString(const std::string& name) {
  static const std::map<std::string, char> kScanCodes = {
      {"Up", 72}, {"Down", 80}, {"Left", 75}, {"Right", 77}};
  // Built from single characters, since a literal starting with a zero would count as empty. An
  // unknown name throws.
  return std::string{'\0', kScanCodes.at(name)};
}

// Folders and special files get a marker in place of contents, so comparing two maps also finds an
// empty folder or a changed kind of entry.
std::map<std::string, std::string> FolderContents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    if (!entry.is_regular_file()) {
      files[name] = entry.is_directory() ? "(a folder)" : "(not a plain file)";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    files[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// Items start at multiples of 14 columns: {5, -12} gives " 5 ", 11 blanks, "-12 " and the line
// end. The last item is not padded.
std::string SavedLine(const std::vector<int>& values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    std::string item = (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " ";
    line += item;
    // An int takes at most 12 characters here, sign and blank included, so it never fills its zone
    // and at least two blanks follow.
    if (i + 1 < values.size()) line.append(14 - line.size() % 14, ' ');
  }
  return line + "\r\n";
}

}  // namespace zwerk::test::replay
