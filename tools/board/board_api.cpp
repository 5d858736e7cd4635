/*
 * Answers the board's web requests: a request is routed by its path, and the finished Reply goes
 * to the caller's respond function. An uploaded run is limited, parsed and looked up by digest on
 * the calling thread, then checked and stored by a job in the verify pool, which sends its reply
 * later. Reads of the board and the page go through a cache shared between threads and guarded by
 * a mutex. A newly added run empties that cache and moves a generation counter on, so a list read
 * before the run cannot be put back.
 */
#include "tools/board/board_api.h"

#include <charconv>
#include <ctime>
#include <iostream>

#include "screens/panel_texts.h"
#include "tools/board/board_page.h"
#include "tools/board/player_name.h"
#include "tools/board/run_check.h"
#include "tools/board/static_site.h"
#include "tools/board/text_forms.h"

namespace zwerk::board {

namespace {

constexpr int kLevels = 5;
constexpr int kDefaultLimit = 10, kMaxLimit = 100;
constexpr int kPageRows = 10;

using Body = std::shared_ptr<const std::string>;

// The text is shared and constant, so a cached body can go into several replies without being
// copied.
Body Text(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

Reply JsonReply(unsigned status, std::string json) {
  return Reply{status, "application/json", Text(std::move(json)), {}};
}

// Takes only the plain spelling of a number: "10x" fails because parsing stops before the end,
// "007" for its leading zero, "-0" for its sign, and a value too big for 64 bits through ec. The
// empty check must precede text[0].
std::optional<std::int64_t> Number(std::string_view text, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || text[0] == '-' ||
      (text.size() > 1 && text[0] == '0') || value < low || value > high)
    return std::nullopt;
  return value;
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r fills the caller's own struct, where gmtime would share one between threads; pool
  // jobs call this.
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string PlacedJson(const Placed& p) {
  return "{\"id\":" + std::to_string(p.id) + ",\"level\":" + std::to_string(p.level) +
         ",\"score\":" + std::to_string(p.score) + ",\"rank\":" + std::to_string(p.rank) + "}";
}

// The database could not be asked: told on stderr, the sender asked to retry.
Reply StoreDown(const StoreError& e) {
  std::cerr << "zwerk-board: " << e.what() << '\n';
  Reply reply = ErrorReply(503, "the board's database cannot be reached now");
  reply.headers.emplace_back("Retry-After", "5");
  return reply;
}

}  // namespace

Reply ErrorReply(unsigned status, const std::string& why) {
  return JsonReply(status, "{\"error\":" + JsonString(why) + "}");
}

// The limiter reads settings_, not the parameter, which has been moved from by then. Members are
// initialised in declaration order, so settings_ must be declared before runs_.
BoardApi::BoardApi(Store& store, VerifyPool& pool, BoardSettings settings)
    : store_(store),
      pool_(pool),
      settings_(std::move(settings)),
      runs_(settings_.runsPerMinute, settings_.runsAtOnce) {}

// The order of the tests matters: uploads come before the GET check, and /play/board.json before
// the general /play/ files. The catch covers only work done during this call; a pool job needs its
// own handlers.
void BoardApi::Handle(const Request& request, const Respond& respond) {
  const std::string_view path = TargetPath(request.target);
  const bool get = request.method == "GET" || request.method == "HEAD";
  try {
    if (path == "/api/runs") {
      if (request.method != "POST") return respond(ErrorReply(405, "send a run with POST"));
      return Upload(request, respond);
    }
    if (!get) return respond(ErrorReply(405, "only GET here"));
    if (path == "/api/board") return respond(Board(request));
    if (path.starts_with("/api/runs/")) return respond(RunText(path.substr(10)));
    if (path == "/") return respond(Page());
    if (path == "/board.css") return respond({200, "text/css", Text(BoardStyle()), {}});
    if (path == "/board.js") return respond({200, "text/javascript", Text(BoardScript()), {}});
    if (settings_.site && path == "/play")
      return respond({308, "text/plain", Text("/play/\n"), {{"Location", "/play/"}}});
    // Where the page build, served here, sends its best runs.
    if (settings_.site && path == "/play/board.json")
      return respond(JsonReply(200, R"({"runs":"/api/runs","board":"/"})"));
    if (settings_.site && path.starts_with("/play/")) {
      if (std::optional<SiteFile> file = ReadSiteFile(*settings_.site, path.substr(6)))
        return respond({200, file->type, Text(std::move(file->bytes)), {}});
    }
    return respond(ErrorReply(404, "nothing here"));
  } catch (const StoreError& e) {
    return respond(StoreDown(e));
  }
}

// The limit is taken first, so malformed uploads count against the sender too. The costly replay
// comes last, after the name, the format and the digest have been looked at.
void BoardApi::Upload(const Request& request, const Respond& respond) {
  if (!runs_.Take(request.peer)) {
    Reply reply = ErrorReply(429, "too many runs from one address: wait a minute");
    reply.headers.emplace_back("Retry-After", "60");
    return respond(std::move(reply));
  }
  const std::optional<std::string> name = QueryValue(request.target, "name");
  if (!name) return respond(ErrorReply(400, "a name is needed: ?name=… once"));
  if (const std::optional<std::string> problem = NameProblem(*name))
    return respond(ErrorReply(400, *problem));
  recording::RunFile run;
  try {
    run = recording::ParseRun(request.body);
  } catch (const recording::RunFileError& e) {
    return respond(ErrorReply(400, std::string("not a run file this board plays: ") + e.what()));
  }
  const std::string digest = RunDigest(run);
  // The same run again is the same entry, and is not played again.
  if (const std::optional<Placed> there = store_.Find(digest))
    return respond(JsonReply(200, PlacedJson(*there)));
  // The job may run after this call has returned, so it owns copies of the run, name, digest and
  // respond. It holds only a bare pointer to this object, which must therefore outlive the queued
  // jobs.
  auto job = [this, respond, run = std::move(run), digest, name = *name] {
    Reply reply;
    try {
      const Checked checked = CheckRun(run, settings_.data, settings_.verifyLimit);
      if (!checked.proven) {
        reply = ErrorReply(422, checked.reason);
      } else {
        // What is stored comes from the check and the parsed run: the result CheckRun reached, and
        // the text written anew by FormatRun instead of the request's body.
        const Placed placed =
            store_.Add({digest, name, run.state.level, checked.reached, run.state.character,
                        run.state.gameSpeed, UtcNow(), recording::FormatRun(run)});
        // Forgetting before the reply means a sender who reloads at once is not shown the old
        // cached list. Two identical uploads can both miss the earlier lookup; added then tells
        // the new entry (201) from the repeat (200).
        if (placed.added) Forget();
        reply = JsonReply(placed.added ? 201 : 200, PlacedJson(placed));
      }
    } catch (const StoreError& e) {
      reply = StoreDown(e);
    } catch (const std::exception& e) {
      std::cerr << "zwerk-board: " << e.what() << '\n';
      reply = ErrorReply(500, "the board failed to check the run");
    }
    respond(std::move(reply));
  };
  if (!pool_.Submit(std::move(job))) {
    Reply reply = ErrorReply(503, "the board is busy checking runs: try again soon");
    reply.headers.emplace_back("Retry-After", "5");
    respond(std::move(reply));
  }
}

Reply BoardApi::Board(const Request& request) {
  const std::optional<std::string> levelText = QueryValue(request.target, "level");
  const std::optional<std::int64_t> level =
      levelText ? Number(*levelText, 1, kLevels) : std::nullopt;
  if (!level) return ErrorReply(400, "level=1 to 5, once");
  std::int64_t limit = kDefaultLimit;
  if (const std::optional<std::string> limitText = QueryValue(request.target, "limit")) {
    const std::optional<std::int64_t> value = Number(*limitText, 1, kMaxLimit);
    if (!value) return ErrorReply(400, "limit=1 to 100");
    limit = *value;
  }
  // Built from the parsed numbers, so leaving out the limit and asking for limit=10 share one
  // entry, such as "board 3 10". The ranges allow 5 x 100 such keys, which bounds the cache.
  const std::string key = "board " + std::to_string(*level) + " " + std::to_string(limit);
  return {200,
          "application/json",
          Cached(key,
                 [&] {
                   std::string json = "[";
                   for (const Entry& e :
                        store_.Board(static_cast<int>(*level), static_cast<int>(limit))) {
                     // A size of 1 is the opening bracket alone, so the first entry gets no comma
                     // and an empty board gives "[]".
                     if (json.size() > 1) json += ',';
                     json += "{\"id\":" + std::to_string(e.id) + ",\"name\":" + JsonString(e.name) +
                             ",\"score\":" + std::to_string(e.score) +
                             ",\"skater\":" + JsonString(SkaterName(e.skater)) +
                             ",\"speed\":" + std::to_string(e.speed) +
                             ",\"when\":" + JsonString(e.when) + "}";
                   }
                   return json + "]";
                 }),
          {}};
}

Reply BoardApi::RunText(std::string_view id) {
  const std::optional<std::int64_t> number = Number(id, 1, INT64_MAX);
  if (!number) return ErrorReply(404, "no such run");
  std::optional<std::string> text = store_.RunText(*number);
  if (!text) return ErrorReply(404, "no such run");
  // A run never changes once taken.
  return {200,
          "text/plain; charset=us-ascii",
          Text(std::move(*text)),
          {{"Cache-Control", "public, max-age=31536000, immutable"}}};
}

Reply BoardApi::Page() {
  Reply reply{200,
              "text/html; charset=utf-8",
              Cached("page",
                     [&] {
                       std::vector<std::vector<Entry>> levels;
                       for (int level = 1; level <= kLevels; ++level)
                         levels.push_back(store_.Board(level, kPageRows));
                       return BoardPage(levels, settings_.site.has_value());
                     }),
              {}};
  reply.headers.emplace_back("Content-Security-Policy", kPagePolicy);
  return reply;
}

// Runs make without the lock, so a slow read does not hold up other requests; several threads may
// then miss together and each do the read. If make throws, nothing is stored.
Body BoardApi::Cached(const std::string& key, const std::function<std::string()>& make) {
  const auto now = std::chrono::steady_clock::now();
  std::uint64_t generation = 0;
  {
    const std::lock_guard lock(cacheMutex_);
    const auto it = cache_.find(key);
    if (it != cache_.end() && now < it->second.first) return it->second.second;
    generation = generation_;
  }
  Body body = Text(make());
  // If generation 4 was noted above and a run arrived meanwhile, the counter is now 5: this caller
  // still gets the body, but the next one reads afresh.
  const std::lock_guard lock(cacheMutex_);
  // A run taken while this was read may be missing from it: not kept.
  if (generation == generation_) cache_[key] = {now + settings_.cacheFor, body};
  return body;
}

// Both steps share one lock. Clearing alone would let a read already under way store its older
// list afterwards.
void BoardApi::Forget() {
  const std::lock_guard lock(cacheMutex_);
  cache_.clear();
  ++generation_;
}

}  // namespace zwerk::board
