// Boards under load: two processes on one PostgreSQL taking the same runs at
// once, a flood of runs on a small pool, and a run that takes too long.
#include <gtest/gtest.h>

#include <barrier>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "tests/board/board_support.h"

namespace zwerk::test::board {
namespace {

// Puts boards under pressure from many client threads, or from one client in quick succession, and
// checks that the answers agree with what is stored. In the threaded tests a barrier releases the
// clients together, each records its replies, and the results are judged only after the threads
// are joined. The list is then read back and held against the 201 answers. Limits on workers,
// waiting places, time and rate are set on the command line, so that each test meets the one it is
// about and stays clear of the rate limit otherwise.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SharedBoard, TwoProcessesOnOnePostgresKeepEachRunExactlyOnce) {
  std::string why;
  if (!PostgresUrl(why)) GTEST_SKIP() << why;
  const std::string db = FreshPostgresDatabase("shared_board");
  constexpr int kRuns = 6, kClients = 12, kRounds = 2;
  std::vector<std::string> runs;
  for (int i = 0; i < kRuns; ++i) runs.push_back(VariantRun(20 + i));
  // All clients share one address and send 12 * 2 * 6 = 144 posts in a burst, so the rate limit is
  // raised far above that.
  const std::vector<std::string> args = {"--db",  db, "--cache-ms", "0", "--runs-per-minute",
                                         "100000"};
  BoardProcess a(args), b(args);
  const int ports[] = {a.port(), b.port()};

  struct Answer {
    int status;
    std::string body;
  };
  // Guards answers, which all client threads fill.
  std::mutex mutex;
  std::map<int, std::vector<Answer>> answers;  // by run
  std::barrier start(kClients);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round)
        for (int i = 0; i < kRuns; ++i) {
          // Clients begin at different runs, and each sends a run to one process in the first
          // round and to the other in the second. Client 1 at step 2 sends run 3: (1 + 0 + 2) % 2
          // picks port b, then (1 + 1 + 2) % 2 picks port a.
          const int run = (i + c) % kRuns;
          const HttpReply reply = Http(ports[(c + round + i) % 2], "POST",
                                       "/api/runs?name=C" + std::to_string(c), runs[run]);
          // Taken only once the reply is in; held during the request, it would make the clients
          // send one after another.
          const std::lock_guard lock(mutex);
          answers[run].push_back({reply.status, reply.body});
        }
    });
  for (std::thread& t : clients) t.join();

  std::set<std::string> ids;
  for (const auto& [run, list] : answers) {
    SCOPED_TRACE("run " + std::to_string(run));
    // 12 clients times 2 rounds makes 24 answers for each run.
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kClients * kRounds));
    int added = 0;
    for (const Answer& answer : list) {
      EXPECT_TRUE(answer.status == 201 || answer.status == 200) << answer.status << answer.body;
      added += answer.status == 201;
      // Only the part up to the first comma, such as {"id":17, is compared, because the rank can
      // change while other runs arrive.
      EXPECT_EQ(answer.body.substr(0, answer.body.find(',')),
                list.front().body.substr(0, list.front().body.find(',')))
          << "every sender is told the same entry";
    }
    EXPECT_EQ(added, 1) << "added once, whichever process took it first";
    ids.insert(list.front().body.substr(0, list.front().body.find(',')));
  }
  // Six different ids show that no two runs were merged into one entry.
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kRuns));
  for (const int port : ports) {
    // Each process is asked in turn, and both must list all six, whichever of them took a run.
    const std::string listed = Http(port, "GET", "/api/board?level=1&limit=100").body;
    EXPECT_EQ(Count(listed, "\"id\":"), kRuns) << listed;
  }
}

TEST(SharedBoard, AFloodOfRunsOnASmallPoolIsTurnedAwayNotQueuedWithoutEnd) {
  TempDir dir;
  BoardProcess board({"--db", "sqlite:" + (dir.path() / "b.db").string(), "--workers", "1",
                      "--waiting", "1", "--runs-per-minute", "100000"});
  constexpr int kClients = 12;
  std::vector<std::string> runs;
  for (int i = 0; i < kClients; ++i) runs.push_back(VariantRun(40 + i));
  // Sized before the threads start, so each client writes only its own element and no lock is
  // needed.
  std::vector<HttpReply> replies(kClients);
  std::barrier start(kClients);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      start.arrive_and_wait();
      replies[c] = Http(board.port(), "POST", "/api/runs?name=F", runs[c]);
    });
  for (std::thread& t : clients) t.join();
  int taken = 0, busy = 0;
  for (const HttpReply& r : replies) {
    taken += r.status == 201;
    if (r.status == 503) {
      ++busy;
      EXPECT_EQ(r.headers.count("retry-after"), 1u);
    }
  }
  // Every client must get 201 or 503; a dropped connection would have status 0 and break the sum.
  EXPECT_EQ(taken + busy, kClients);
  EXPECT_GE(busy, 1) << "one worker and one place to wait cannot hold twelve at once";
  EXPECT_GE(taken, 1);
  const std::string listed = Http(board.port(), "GET", "/api/board?level=1&limit=100").body;
  // A run turned away with 503 must leave no entry behind.
  EXPECT_EQ(Count(listed, "\"id\":"), taken) << listed;
}

TEST(SharedBoard, AStopWhileRunsArePlayedEndsCleanlyAndKeepsEveryRunAnswered) {
  TempDir dir;
  const std::vector<std::string> args = {"--db",
                                         "sqlite:" + (dir.path() / "b.db").string(),
                                         "--workers",
                                         "2",
                                         "--runs-per-minute",
                                         "100000",
                                         "--cache-ms",
                                         "0"};
  constexpr int kClients = 8;
  std::vector<std::string> runs;
  for (int i = 0; i < kClients; ++i) runs.push_back(VariantRun(60 + i));
  std::vector<HttpReply> replies(kClients);
  int status = -1;
  {
    // This block ends the first board before another is started on the same file.
    BoardProcess board(args);
    // One place more than there are clients, for the main thread, so that its short sleep is
    // counted from the moment they are released.
    std::barrier start(kClients + 1);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
      clients.emplace_back([&, c] {
        start.arrive_and_wait();
        replies[c] = Http(board.port(), "POST", "/api/runs?name=S", runs[c]);
      });
    start.arrive_and_wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    status = board.Stop();
    // Joined inside the block, since the threads still refer to board and start.
    for (std::thread& t : clients) t.join();
  }
  EXPECT_EQ(status, 0);
  BoardProcess again(args);
  const std::string listed = Http(again.port(), "GET", "/api/board?level=1&limit=100").body;
  for (int c = 0; c < kClients; ++c) {
    SCOPED_TRACE(c);
    // Status 0 is a connection closed without an answer, which a stop may cause. Nothing is asked
    // about such a run; only a 201 is a promise that it was stored.
    EXPECT_TRUE(replies[c].status == 201 || replies[c].status == 0) << replies[c].status;
    if (replies[c].status == 201) {
      const std::string id = replies[c].body.substr(0, replies[c].body.find(','));
      // The comma closes the number: without it {"id":1 would also be found in {"id":17.
      EXPECT_NE(listed.find(id + ","), std::string::npos) << listed;
    }
  }
}

TEST(SharedBoard, ARunThatTakesLongerThanTheLimitIsRefused) {
  TempDir dir;
  // One millisecond is too short to play the full run, so the refusal comes from the time limit
  // and not from the score.
  BoardProcess board({"--db", "sqlite:" + (dir.path() / "b.db").string(), "--verify-ms", "1"});
  const HttpReply reply = Http(board.port(), "POST", "/api/runs?name=Slow", MonkRun());
  EXPECT_EQ(reply.status, 422) << reply.body;
  EXPECT_NE(reply.body.find("within the board's 1 ms"), std::string::npos) << reply.body;
  EXPECT_EQ(Http(board.port(), "GET", "/api/board?level=1").body, "[]");
}

TEST(SharedBoard, OneAddressSendingTooFastIsAskedToWait) {
  TempDir dir;
  BoardProcess board(
      {"--db", "sqlite:" + (dir.path() / "b.db").string(), "--runs-per-minute", "1"});
  int refused = 0;
  // The body is no run, yet each post counts towards the limit: of 12 posts, ten get 400 and two
  // get 429. The loop must finish well within a minute, or another post would be let through.
  for (int i = 0; i < 12; ++i) {
    const HttpReply reply = Http(board.port(), "POST", "/api/runs?name=A", "not a run");
    if (reply.status == 429)
      ++refused;
    else
      EXPECT_EQ(reply.status, 400);
  }
  // Ten at once, then one a minute.
  EXPECT_EQ(refused, 2);
}

}  // namespace
}  // namespace zwerk::test::board
