#pragma once
// What the board answers: its API, its own page and the page build's site.
// The HTTP layer (http_server.h) hands it whole requests within their limits.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/board/rate_limit.h"
#include "tools/board/store.h"
#include "tools/board/verify_pool.h"

namespace zwerk::board {

struct Request {
  std::string method;
  std::string target;  // path and query, as sent
  std::string body;
  std::string peer;  // the sender's address
};

struct Reply {
  unsigned status = 200;
  std::string type = "application/json";
  std::shared_ptr<const std::string> body;
  std::vector<std::pair<std::string, std::string>> headers;
};
// Called once for each request, from any thread.
using Respond = std::function<void(Reply)>;

struct BoardSettings {
  std::filesystem::path data;                 // the game's art, for playing runs again
  std::optional<std::filesystem::path> site;  // the page build, served under /play/
  std::chrono::milliseconds verifyLimit{10'000};
  // How long a table read from the database is shown before it is read again:
  // runs taken by another process sharing the database show after this.
  std::chrono::milliseconds cacheFor{1'000};
  double runsPerMinute = 30, runsAtOnce = 10;
};

class BoardApi {
 public:
  BoardApi(Store& store, VerifyPool& pool, BoardSettings settings);
  void Handle(const Request& request, const Respond& respond);

 private:
  using Body = std::shared_ptr<const std::string>;
  void Upload(const Request& request, const Respond& respond);
  Reply Board(const Request& request);
  Reply RunText(std::string_view id);
  Reply Page();
  // A body read from the database, kept for cacheFor.
  Body Cached(const std::string& key, const std::function<std::string()>& make);
  void Forget();

  Store& store_;
  VerifyPool& pool_;
  const BoardSettings settings_;
  RateLimit runs_;
  std::mutex cacheMutex_;
  std::map<std::string, std::pair<std::chrono::steady_clock::time_point, Body>> cache_;
  std::uint64_t generation_ = 0;  // counted up by every run taken
};

// The reply for an error: JSON {"error": why}.
Reply ErrorReply(unsigned status, const std::string& why);

}  // namespace zwerk::board
