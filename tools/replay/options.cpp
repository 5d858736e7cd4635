/*
 * Turns the argument list into one Options value and builds the texts that explain it.
 * ParseOptions walks the list once, left to right, sending times through ParseMilliseconds and
 * paths through Utf8Path; a bad argument leaves by UsageError, so the caller never gets a
 * half-filled result. HelpText starts with UsageText and formats the clock's constants into its
 * prose, so the printed figures follow the code that keeps time.
 */
#include "tools/replay/options.h"

#include <charconv>
#include <sstream>

#include "device/retrace.h"
#include "host/headless/headless_host.h"
#include "os/terminal_text.h"
#include "os/utf8_path.h"

namespace zwerk::replay {

namespace {

// About 100 years: every time in nanoseconds stays inside 64 bits.
constexpr std::int64_t kMaxMs = 3'000'000'000'000;

std::string Fixed(double value, int decimals) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(decimals);
  out << value;
  return out.str();
}

std::string Milliseconds(host::Nanos ns, int decimals) {
  // The cast comes before the division to keep the part below a millisecond: 1'500'000 ns with 3
  // decimals gives "1.500", where whole-number division would leave 1.
  return Fixed(static_cast<double>(ns) / 1e6, decimals);
}

}  // namespace

// Accepts 0 to kMaxMs, both included. The upper bound lets callers multiply by 1'000'000 without
// overflow: 3'000'000'000'000 ms becomes 3e18 ns, below the 64-bit limit of about 9.2e18.
std::int64_t ParseMilliseconds(const std::string& text, const std::string& what) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops quietly at the first character it cannot use, so ptr != end is what refuses
  // "12ms" and "1.5". A number too large leaves value at 0 and shows only in ec. "-0" parses to 0
  // and passes the range test, hence the look at the sign. The empty test must stay first, since
  // front() on an empty string is undefined.
  if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > kMaxMs ||
      text.front() == '+' || text.front() == '-')
    throw UsageError(what + ": \"" + ForTerminal(text, 80) +
                     "\" is not a whole number of milliseconds");
  return value;
}

// A repeated option overwrites its earlier value, while --shot and --text add to their lists in
// the order given. Parsing goes on after --help, so a bad argument behind it still throws.
Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  // The last option seen that --verify excludes, empty if none. It is judged after the loop, so
  // the order of the arguments does not matter.
  std::string playsTheGame;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i onto the value, and the loop's own step then passes it. The next argument is taken
    // whatever it looks like: "--data --help" sets the folder to "--help".
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(ForTerminal(arg, 80) + " needs a value");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--data") {
      options.dataDir = Utf8Path(value());
    } else if (arg == "--save-dir") {
      options.saveDir = Utf8Path(value());
    } else if (arg == "--keys") {
      options.keysFile = Utf8Path(value());
    } else if (arg == "--until") {
      options.untilMs = ParseMilliseconds(value(), "--until");
    } else if (arg == "--close-at") {
      options.closeAtMs = ParseMilliseconds(value(), "--close-at");
    } else if (arg == "--trace") {
      options.traceFile = Utf8Path(value());
    } else if (arg == "--shot") {
      const std::string& shotArg = value();
      // Only the first colon splits, so the file name may hold more: "1500:a:b.png" gives 1500 and
      // "a:b.png". "1500:" is refused here; ":a.png" gets through and fails in ParseMilliseconds
      // on its empty time.
      const std::size_t colon = shotArg.find(':');
      if (colon == std::string::npos || colon + 1 == shotArg.size())
        throw UsageError("--shot wants MS:FILE.png, not \"" + ForTerminal(shotArg, 80) + "\"");
      options.shots.push_back({ParseMilliseconds(shotArg.substr(0, colon), "--shot"),
                               Utf8Path(shotArg.substr(colon + 1))});
    } else if (arg == "--text") {
      options.textAtMs.push_back(ParseMilliseconds(value(), "--text"));
    } else if (arg == "--final-shot") {
      options.finalShot = Utf8Path(value());
    } else if (arg == "--final-text") {
      options.finalText = true;
    } else if (arg == "--verify") {
      options.verifyFile = Utf8Path(value());
    } else {
      throw UsageError("unknown argument \"" + ForTerminal(arg, 80) + "\"");
    }
    // arg still names the option although value() has moved i. Noting the name, not comparing
    // values, also catches an --until that repeats the default.
    if (arg == "--keys" || arg == "--save-dir" || arg == "--until" || arg == "--close-at")
      playsTheGame = arg;
  }
  // A run file holds its own keys and clock, and a check saves nothing.
  if (options.verifyFile && !playsTheGame.empty())
    throw UsageError("--verify plays the run's own keys: no " + playsTheGame + " with it");
  return options;
}

std::string UsageText() {
  return "usage: zwerk-replay [--data DIR] [--save-dir DIR] [--keys FILE] [--until MS]\n"
         "                    [--close-at MS] [--trace FILE] [--shot MS:FILE.png]... [--text "
         "MS]...\n"
         "                    [--final-shot FILE.png] [--final-text]\n"
         "       zwerk-replay [--data DIR] --verify FILE.zwrun [--trace FILE] [--shot "
         "MS:FILE.png]...\n";
}

std::string HelpText() {
  // The start of a far refresh divided by its number gives the mean period, so rounding in a
  // single start hardly counts. The division drops less than a nanosecond, well below the three
  // decimals printed.
  const host::Nanos period = retrace::RefreshStart(1'000'000) / 1'000'000;
  std::ostringstream out;
  // The raw string is printed as it stands, line breaks and indentation included, and is closed
  // and reopened around each inserted constant. A closing parenthesis directly before a double
  // quote ends it, so the prose must not contain that pair.
  out << UsageText() << R"(
Runs Zwerk Day from its start on a virtual clock, pressing the keys of a script,
and records what happened. The same script always gives the same play.

  --data DIR          the art folder (pictures, sprites and the fresh saved
                      files); default "."
  --save-dir DIR      keep the saved files in DIR, as the game does: a saved
                      file missing there is made from the fresh copy in --data.
                      Without it the game saves into a new folder, made from
                      the fresh copies, that goes at the end: --data is never
                      written to
  --keys FILE         key script, one press a line: DELAY KEY
                        DELAY  milliseconds after the previous line's press, up
                               to six decimals (the first line: after the program
                               starts); zwerk-day --record writes such scripts
                        KEY    Up Down Left Right Enter Esc Space Backspace Tab
                               Home End PgUp PgDn Ins Del F1..F12, Shift (ends a
                               timed wait, queues nothing), one printable
                               character as typed (Y and y differ), Char:N (the
                               character with code N, 0..255) or Scan:N (a key
                               that types none, with scan code N)
                      blank lines and lines starting with # are skipped
  --until MS          stop after MS milliseconds of virtual time (default )"
      << Options::kDefaultUntilMs << R"()
  --close-at MS       at MS the player asks the game to end, as closing the
                      window does: the wait the game is in ends, every key wait
                      after it too, and the next poll ends the game (status 0)
  --trace FILE        JSON Lines: one object at every screen start and one at the
                      end of every run frame; its t is virtual ms, rounded down,
                      so a key scripted at that t is read by the next frame
  --shot MS:FILE.png  the frame as shown at MS (repeatable)
  --text MS           the screen as 25 lines of 40 characters under "@MS"
                      (repeatable); a cell that is not one glyph in one colour
                      over colour 0 prints as "·"
  --final-shot FILE   the frame as shown at the end
  --final-text        the screen at the end, under "@end"
  --verify FILE       plays the level's attempt kept in the run file FILE
                      (zwerk-day keeps one beside each high score, in the save
                      folder's runs/level-N.zwrun) from its start to its level
                      end, writing nothing, and prints one line:
                        level N, SKATER, speed S: score X
                      and (claimed Y) after it where the file claims another;
                      --trace, --shot and --text follow it on the same clock

The game's clock starts at 0 ms when the program starts and moves only when the
game waits or polls, by the same rules here and in the window (zwerk-day --play):
  - every keyboard poll costs )"
      << Milliseconds(HeadlessHost::kPollCost, 0) << R"( ms;
  - the display refreshes every )"
      << Milliseconds(period, 3) << " ms ("
      << Fixed(static_cast<double>(retrace::kRefreshMilliHz) / 1000, 3)
      << R"( Hz); a wait for the vertical retrace
    returns at once during the first )"
      << retrace::kRetraceInterval / 1000 << R"( us of a refresh (the retrace
    interval) and otherwise jumps to the start of the next refresh;
  - a timed wait jumps to its end or to the next scripted key;
  - from the third empty poll in a row with no wait between, a poll also rests
    until the next scripted key or the start of the next refresh, whichever
    comes first, so a menu waiting for a key moves on a refresh at a time.
A key pressed at time T is taken by the first poll that ends at or after T.

Exit status: the game's own (0 after the exit screen, 255 after a fatal error),
3 when --until stopped it, 2 for bad arguments or a bad key-script line, 1 when
the driver itself failed (an output file or the standard output that could not
be written; a reader that has gone from a pipe is no failure).
With --verify: 0 when the replay reaches the score the file claims, 1 when it
does not, 2 when FILE is not a run file this version plays (one line says why).
)";
  return out.str();
}

}  // namespace zwerk::replay
