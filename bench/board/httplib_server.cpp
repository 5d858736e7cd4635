// The other HTTP library the board could have been built on (Debian's
// cpp-httplib), serving one JSON body at /api/board as the board does: built
// and run only by http_library_bench.py, never part of the game or the board.
//   httplib_server PORT FILE
#include <httplib.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: httplib_server PORT FILE\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::string body((std::istreambuf_iterator<char>(in)), {});
  httplib::Server server;
  // The board's own limits: a 64 KiB body, 10 s to read a request.
  server.set_payload_max_length(64 * 1024);
  server.set_read_timeout(10, 0);
  server.set_tcp_nodelay(true);
  server.Get("/api/board", [&body](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/json");
  });
  std::cerr << "listening" << std::endl;
  return server.listen("127.0.0.1", std::stoi(argv[1])) ? 0 : 1;
}
