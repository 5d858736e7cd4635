/*
 * Turns the command line into one BoardOptions, starting from the header's defaults and
 * overwriting what is given. ParseBoardOptions walks the words once, left to right, and passes
 * numbers to Whole and the listening address to Listen. What can't be read is thrown as a
 * UsageError, which main prints before it exits with 2. Whether the data folder exists or the host
 * is an IP address is checked later, in main.
 */
#include "tools/board/board_options.h"

#include <charconv>

#include "os/terminal_text.h"

namespace zwerk::board {

namespace {

// The whole text has to be the number: from_chars takes no leading space or plus sign, and "12x"
// leaves ptr short of end. A number too big for long long sets ec, so it is refused just like one
// outside low to high.
long long Whole(const std::string& text, const std::string& what, long long low, long long high) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
    throw UsageError(what + ": \"" + ForTerminal(text, 80) + "\" is not a whole number from " +
                     std::to_string(low) + " to " + std::to_string(high));
  return value;
}

// The last colon parts host from port, since an IPv6 host has colons of its own: "[::1]:8700"
// splits into "[::1]" and "8700", and the host is kept as "::1". Port 0 is accepted and lets the
// system choose.
void Listen(const std::string& text, BoardOptions& options) {
  // HOST:PORT, the host in brackets for IPv6 ([::1]:8700).
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0)
    throw UsageError("--listen wants HOST:PORT, not \"" + ForTerminal(text, 80) + "\"");
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  options.host = host;
  options.port =
      static_cast<unsigned short>(Whole(text.substr(colon + 1), "--listen's port", 0, 65535));
}

}  // namespace

BoardOptions ParseBoardOptions(const std::vector<std::string>& args) {
  BoardOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i on to the value, so the loop's own step then passes over it. The next word is taken
    // whatever it looks like: "--db --site" makes "--site" the database.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(ForTerminal(arg, 80) + " needs a value");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad option further along still throws.
      options.help = true;
    } else if (arg == "--listen") {
      Listen(value(), options);
    } else if (arg == "--db") {
      options.db = value();
    } else if (arg == "--data") {
      options.data = value();
    } else if (arg == "--site") {
      options.settings.site = value();
    } else if (arg == "--threads") {
      // The range starts at 1 because 0 in BoardOptions stands for not given, and main then works
      // the number out from the cores.
      options.threads = static_cast<unsigned>(Whole(value(), "--threads", 1, 256));
    } else if (arg == "--workers") {
      options.workers = static_cast<unsigned>(Whole(value(), "--workers", 1, 256));
    } else if (arg == "--waiting") {
      options.waiting = static_cast<unsigned>(Whole(value(), "--waiting", 1, 100'000));
    } else if (arg == "--verify-ms") {
      options.settings.verifyLimit =
          std::chrono::milliseconds(Whole(value(), "--verify-ms", 1, 600'000));
    } else if (arg == "--cache-ms") {
      options.settings.cacheFor =
          std::chrono::milliseconds(Whole(value(), "--cache-ms", 0, 600'000));
    } else if (arg == "--runs-per-minute") {
      options.settings.runsPerMinute =
          static_cast<double>(Whole(value(), "--runs-per-minute", 1, 1'000'000));
      // A third of the rate, but at least 10: 60 a minute allows 20 at once, while 12 a minute
      // still allows 10.
      options.settings.runsAtOnce = std::max(10.0, options.settings.runsPerMinute / 3);
    } else if (arg == "--request-ms") {
      options.limits.requestTime =
          std::chrono::milliseconds(Whole(value(), "--request-ms", 100, 600'000));
    } else if (arg == "--forwarded-for") {
      options.limits.forwardedFor = true;
    } else {
      throw UsageError("unknown option " + ForTerminal(arg, 80));
    }
  }
  return options;
}

// The defaults here are written out by hand, so a change to BoardOptions, BoardSettings or
// HttpLimits has to be made in this text too.
std::string BoardHelp() {
  return R"(Usage: zwerk-board [OPTION]...
A board of proven runs: every run file sent to it is played again by the
game's own engine, and shown only when it reaches the score it claims.

  --listen HOST:PORT    where to take connections (127.0.0.1:8700)
  --db sqlite:FILE      the runs in an SQLite file (sqlite:board.db)
  --db postgresql://…   the runs in PostgreSQL (a libpq connection URI),
                        which several board processes may share
  --data DIR            the game's art, to play runs on (found beside the
                        program: data/, or ../share/zwerk-day)
  --site DIR            the page build (build-web/site) served under /play/,
                        so each entry can be watched
  --workers N           runs played again at once (one a core)
  --waiting N           runs waiting for a worker before more are turned
                        away with 503 (four a worker)
  --threads N           threads serving connections (one a core, at most 4)
  --verify-ms MS        wall time one run may take to play (10000)
  --cache-ms MS         how long a table is shown before the database is
                        read again (1000); runs taken by another process
                        show after this, this process's own at once
  --runs-per-minute N   runs one address may send (30, a third of it at once)
  --request-ms MS       time a client may take to send one request (10000)
  --forwarded-for       count runs by the last address in X-Forwarded-For,
                        as a load balancer in front sets it
  --help                this text

  POST /api/runs?name=NAME   a run file as the body (at most 64 KiB)
  GET  /api/board?level=N&limit=K
  GET  /api/runs/ID          the run file
  GET  /                     the board's page
)";
}

}  // namespace zwerk::board
