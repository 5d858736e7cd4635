// Clients that break the rules of HTTP: slow, oversized, malformed. The board
// drops or refuses them and goes on serving everyone else.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/board/board_support.h"

namespace zwerk::test::board {
namespace {

using Clock = std::chrono::steady_clock;

// Speaks to the board over raw sockets, to send what a proper HTTP client would not. One test
// feeds many connections a byte at a time and measures how soon they are dropped, while ordinary
// requests must still succeed. The other sends broken requests whole, reads until the connection
// ends and compares the status line. Both finish with a normal request to the same process, to
// show that it still serves.
int Open(int port) {
  const int fd = ConnectTo(port, 10);
  EXPECT_GE(fd, 0);
  return fd;
}

// Everything the board sends until it closes the connection.
std::string Exchange(int port, const std::string& bytes) {
  const int fd = Open(port);
  ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string got;
  char buffer[4096];
  // Ends at 0, when the board closes, or at -1, when a read fails or the 10 seconds given in Open
  // run out, so a connection left open cannot hang the test.
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) got.append(buffer, n);
  ::close(fd);
  return got;
}

TEST(SlowClients, AClientSendingAByteAtATimeIsDroppedWhileOthersAreServed) {
  TempDir dir;
  BoardProcess board({"--db", "sqlite:" + (dir.path() / "b.db").string(), "--request-ms", "1500"});
  std::vector<int> slow;
  for (int i = 0; i < 64; ++i) slow.push_back(Open(board.port()));
  // The padding brings the request to 93 bytes, about 9.3 seconds at one byte every 100 ms, far
  // beyond the 1500 ms allowed.
  const std::string request =
      "GET /api/board?level=1 HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(40, 'a') + "\r\n\r\n";
  const auto began = Clock::now();
  std::size_t sent = 0;
  bool dropped = false;
  while (!dropped && sent < request.size()) {
    // A send to a closed connection fails; MSG_NOSIGNAL turns that into a return value in place of
    // a signal that would end the test program.
    for (const int fd : slow)
      if (::send(fd, request.data() + sent, 1, MSG_NOSIGNAL) != 1) dropped = true;
    ++sent;
    // Served meanwhile, at once.
    if (sent % 4 == 0) {
      EXPECT_EQ(Http(board.port(), "GET", "/api/board?level=1").status, 200);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The board closed them: a read sees the end.
    char c;
    // With MSG_DONTWAIT an open but silent connection gives -1 at once, and only a closed one
    // gives 0.
    if (::recv(slow.front(), &c, 1, MSG_DONTWAIT) == 0) dropped = true;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  EXPECT_TRUE(dropped) << "sent all " << sent << " bytes in " << seconds << " s";
  EXPECT_LT(sent, request.size());
  // Twice the request limit, which leaves room for the pauses and the requests made in between.
  EXPECT_LT(seconds, 3.0);
  for (const int fd : slow) ::close(fd);
  EXPECT_EQ(Http(board.port(), "GET", "/api/board?level=1").status, 200);
}

TEST(SlowClients, OversizedAndMalformedRequestsAreRefusedAndClosed) {
  TempDir dir;
  BoardProcess board({"--db", "sqlite:" + (dir.path() / "b.db").string()});
  // The announced 10,000,000 bytes never follow, so that refusal must rest on the header alone.
  // Chunk sizes are hexadecimal: 20000 is 131,072 bytes, the same as the 0x20000 characters sent.
  const struct {
    const char* what;
    std::string bytes;
    const char* status;
  } cases[] = {
      {"a header of 20 KB", "GET / HTTP/1.1\r\nX: " + std::string(20'000, 'a') + "\r\n\r\n",
       "HTTP/1.1 431"},
      {"no HTTP", "hello there\r\n\r\n", "HTTP/1.1 400"},
      {"a bad length", "POST /api/runs?name=A HTTP/1.1\r\nContent-Length: x\r\n\r\n",
       "HTTP/1.1 400"},
      {"a body announced above 64 KiB",
       "POST /api/runs?name=A HTTP/1.1\r\nContent-Length: 10000000\r\n\r\n", "HTTP/1.1 413"},
      {"a chunked body above 64 KiB",
       "POST /api/runs?name=A HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n20000\r\n" +
           std::string(0x20000, 'z') + "\r\n0\r\n\r\n",
       "HTTP/1.1 413"},
      {"noise", std::string("\0\x01\x02\xff\xfe\r\n\r\n", 8), "HTTP/1.1 400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string got = Exchange(board.port(), c.bytes);
    // The first 12 characters are the version and the status code, as in HTTP/1.1 431.
    EXPECT_EQ(got.substr(0, 12), c.status) << got.substr(0, 200);
  }
  EXPECT_EQ(Http(board.port(), "GET", "/api/board?level=1").status, 200);
}

}  // namespace
}  // namespace zwerk::test::board
