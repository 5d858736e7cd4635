#pragma once
// The board's HTTP/1.1 server over Boost.Beast: each connection is a few
// buffers, not a thread, so slow clients cost little, and each has limits on
// the size of its header and body and on the time it takes to send them.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstddef>
#include <functional>

#include "tools/board/board_api.h"

namespace zwerk::board {

struct HttpLimits {
  std::size_t headerBytes = 8 * 1024;
  std::size_t bodyBytes = 64 * 1024;
  // From a request's first byte (or the connection's start, or the last
  // answer) to its last: a client that sends a byte a second is dropped.
  std::chrono::milliseconds requestTime{10'000};
  std::chrono::milliseconds writeTime{30'000};
  // Take the sender's address from the last entry of X-Forwarded-For, as a
  // load balancer in front sets it.
  bool forwardedFor = false;
};

using Handler = std::function<void(const Request&, const Respond&)>;

// Accepts on `endpoint` until the io_context stops; returns where it
// listens (the port the system chose for port 0).
boost::asio::ip::tcp::endpoint Serve(boost::asio::io_context& io,
                                     const boost::asio::ip::tcp::endpoint& endpoint,
                                     Handler handler, HttpLimits limits);

}  // namespace zwerk::board
