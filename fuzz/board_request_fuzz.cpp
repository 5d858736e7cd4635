// A request to the board as its HTTP layer hands it over: the first line is
// the method and the target, the rest the body. Whatever it is, the board
// answers it exactly once, with a status it promises and a JSON refusal that
// names the reason; a run file in it reaches the run reader and, when it
// reads, the engine.
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "tools/board/board_api.h"
#include "tools/board/store.h"
#include "tools/board/verify_pool.h"

namespace {

using namespace zwerk;

struct Board {
  Board() : store(board::OpenStore("sqlite::memory:")), pool(1, 4), api(*store, pool, Settings()) {}
  static board::BoardSettings Settings() {
    board::BoardSettings s;
    const char* data = std::getenv("ZWERK_DATA_DIR");
    s.data = data && *data ? data : "build/data";
    s.site = fuzz::ScratchFolder();
    s.verifyLimit = std::chrono::milliseconds(2000);
    s.cacheFor = std::chrono::milliseconds(0);
    s.runsPerMinute = s.runsAtOnce = 1e12;
    return s;
  }
  std::unique_ptr<board::Store> store;
  board::VerifyPool pool;
  board::BoardApi api;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Board* const b = new Board();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line = input.find('\n');
  const std::string_view head = input.substr(0, line);
  const std::size_t space = head.find(' ');
  board::Request request;
  request.method = std::string(head.substr(0, space));
  request.target =
      space == std::string_view::npos ? "/api/runs" : std::string(head.substr(space + 1));
  request.body =
      line == std::string_view::npos ? std::string() : std::string(input.substr(line + 1));
  request.peer = "127.0.0.1";

  std::mutex mutex;
  std::condition_variable done;
  int answers = 0;
  board::Reply reply;
  b->api.Handle(request, [&](board::Reply r) {
    const std::lock_guard lock(mutex);
    ++answers;
    reply = std::move(r);
    done.notify_all();
  });
  std::unique_lock lock(mutex);
  done.wait(lock, [&] { return answers > 0; });
  ZWERK_FUZZ_CHECK(answers == 1);
  constexpr unsigned kPromised[] = {200, 201, 308, 400, 404, 405, 422, 503};
  ZWERK_FUZZ_CHECK(std::find(std::begin(kPromised), std::end(kPromised), reply.status) !=
                   std::end(kPromised));
  ZWERK_FUZZ_CHECK(reply.body != nullptr);
  if (reply.status >= 400 && reply.type == "application/json") {
    const std::string& body = *reply.body;
    ZWERK_FUZZ_CHECK(body.starts_with("{\"error\":\"") && body.ends_with("\"}"));
    for (const char c : body) ZWERK_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
  }
  return 0;
}
