/*
 * Serves HTTP over Boost.Beast with asynchronous calls, so a few threads can carry many
 * connections. Listener accepts sockets and gives each its own Session on its own strand. A
 * Session goes round one loop: read the header, read the body, hand the request to the handler,
 * write the answer, then read again or close. Neither object has an owner: the callbacks waiting
 * on them hold shared pointers, and when the last one goes the object and its socket go too.
 */
#include "tools/board/http_server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <iostream>
#include <memory>
#include <optional>

namespace zwerk::board {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Proxies append to this header, so the last entry is the one the nearest proxy wrote: "a, b"
// gives "b". With no comma the whole text is the entry.
std::string LastForwarded(std::string_view header) {
  const std::size_t comma = header.rfind(',');
  std::string_view last = comma == std::string_view::npos ? header : header.substr(comma + 1);
  while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
  while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
  return std::string(last);
}

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, const Handler& handler, const HttpLimits& limits)
      : stream_(std::move(socket)), handler_(handler), limits_(limits) {}

  // Goes through dispatch so that the first read already runs on the connection's strand, as the
  // later steps do.
  void Start() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
  }

 private:
  // A Beast parser reads a single message, so each request gets a new one. buffer_ is kept, as it
  // may already hold the start of the next request. The time set here runs on through the body and
  // is not renewed between the steps, so it bounds the whole request.
  void ReadHeader() {
    head_ = false;
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.headerBytes));
    parser_->body_limit(limits_.bodyBytes);
    stream_.expires_after(limits_.requestTime);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->HeaderRead(ec); });
  }

  void HeaderRead(beast::error_code ec) {
    if (ec) return Refuse(ec);
    // curl and others wait for this before a body of a few kilobytes.
    const auto& req = parser_->get();
    // A request without a body is already done after its header and gets no interim answer.
    if (beast::iequals(req[http::field::expect], "100-continue") && !parser_->is_done()) {
      // The write goes on after this function returns, so the callback holds the message to keep
      // it alive until then.
      auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                     req.version());
      http::async_write(stream_, *cont,
                        [self = shared_from_this(), cont](beast::error_code wec, std::size_t) {
                          if (wec) return self->Close();
                          self->ReadBody();
                        });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       if (ec) return self->Refuse(ec);
                       self->Dispatch();
                     });
  }

  // A request that broke the rules is answered where that helps the sender,
  // then the connection is closed.
  void Refuse(beast::error_code ec) {
    // The size and closing errors are tested before the category below: several belong to Beast's
    // HTTP errors too and would otherwise be answered with 400. The text repeats the default of
    // HttpLimits::bodyBytes, so change both together.
    if (ec == http::error::body_limit)
      return Answer(ErrorReply(413, "a run file is at most 64 KiB"), false);
    if (ec == http::error::header_limit)
      return Answer(ErrorReply(431, "the request's header is too large"), false);
    // The sender is gone, finished or too slow, so no answer is written.
    if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == net::error::eof ||
        ec == net::error::connection_reset || ec == net::error::operation_aborted)
      return Close();
    if (ec.category() == http::make_error_code(http::error::bad_target).category() ||
        ec == http::error::partial_message)
      return Answer(ErrorReply(400, "not an HTTP request this board reads"), false);
    Close();
  }

  // The Request lives only until this function returns; a handler that answers later has to copy
  // what it needs from it.
  void Dispatch() {
    // The parser is spent once its message is released; ReadHeader makes the next one.
    http::request<http::string_body> req = parser_->release();
    keepAlive_ = req.keep_alive();
    head_ = req.method() == http::verb::head;
    version_ = req.version();
    Request request{
        std::string(req.method_string()), std::string(req.target()), std::move(req.body()), {}};
    beast::error_code ec;
    const tcp::endpoint peer = stream_.socket().remote_endpoint(ec);
    request.peer = ec ? "unknown" : peer.address().to_string();
    if (limits_.forwardedFor && req.count("X-Forwarded-For")) {
      const beast::string_view forwarded = req["X-Forwarded-For"];
      request.peer = LastForwarded({forwarded.data(), forwarded.size()});
    }
    // No read while a request is answered: the reply may come from a worker.
    stream_.expires_never();
    // The reply may come from a worker's thread. Posting it to the stream's executor brings it
    // back to the strand, so the session's fields need no lock. The callback also keeps the
    // session alive while the run is played.
    handler_(request, [self = shared_from_this()](Reply reply) {
      net::post(self->stream_.get_executor(), [self, reply = std::move(reply)]() mutable {
        self->Answer(std::move(reply), true);
      });
    });
  }

  // Both sides have to agree to keep the connection: the caller's keepAlive and what the request
  // asked for. Refuse passes false, since the rest of a broken request may still be on its way.
  void Answer(Reply reply, bool keepAlive) {
    auto res = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(reply.status), version_);
    res->set(http::field::server, "zwerk-board");
    res->set(http::field::content_type, reply.type);
    res->set("X-Content-Type-Options", "nosniff");
    for (const auto& [name, value] : reply.headers) res->set(name, value);
    if (reply.body && !head_) res->body() = *reply.body;
    res->keep_alive(keepAlive && keepAlive_);
    res->prepare_payload();
    // A HEAD answer carries no body but states the length GET would have. This has to follow
    // prepare_payload, which sets the length from the empty body.
    if (head_ && reply.body) res->content_length(reply.body->size());
    stream_.expires_after(limits_.writeTime);
    http::async_write(stream_, *res,
                      [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
                        if (ec || !res->keep_alive()) return self->Close();
                        self->ReadHeader();
                      });
  }

  // Ends the sending side only. No new read or write is started, so the socket itself closes when
  // the last callback lets go of the session.
  void Close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  const Handler handler_;
  const HttpLimits limits_;
  bool keepAlive_ = false, head_ = false;
  // HTTP/1.1 in Beast's numbering, used when a request is refused before one has been dispatched.
  unsigned version_ = 11;
};

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // These calls throw on failure, so an address already in use comes out of Serve before anything
  // is accepted, and main reports it.
  Listener(net::io_context& io, const tcp::endpoint& endpoint, Handler handler, HttpLimits limits)
      : io_(io), acceptor_(io), handler_(std::move(handler)), limits_(limits) {
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
  }
  tcp::endpoint Bound() const { return acceptor_.local_endpoint(); }
  // One accept waits at a time, and its callback starts the next. It can't be called from the
  // constructor, because shared_from_this needs the shared pointer to exist first.
  void Accept() {
    acceptor_.async_accept(net::make_strand(io_), [self = shared_from_this()](beast::error_code ec,
                                                                              tcp::socket socket) {
      if (!ec) {
        // A failure here is ignored: the connection works without the option.
        socket.set_option(tcp::no_delay(true), ec);
        std::make_shared<Session>(std::move(socket), self->handler_, self->limits_)->Start();
      } else if (ec == net::error::no_descriptors || ec == net::error::no_buffer_space) {
        // Out of files: said, and the next accept a little later, not in a spin.
        std::cerr << "zwerk-board: " << ec.message() << '\n';
        self->pause_.expires_after(std::chrono::milliseconds(100));
        self->pause_.async_wait([self](beast::error_code) { self->Accept(); });
        return;
      }
      // A failed accept of one connection doesn't end the listening; only a cancelled one does.
      if (ec != net::error::operation_aborted) self->Accept();
    });
  }

 private:
  net::io_context& io_;
  tcp::acceptor acceptor_;
  net::steady_timer pause_{io_};
  Handler handler_;
  HttpLimits limits_;
};

}  // namespace

tcp::endpoint Serve(net::io_context& io, const tcp::endpoint& endpoint, Handler handler,
                    HttpLimits limits) {
  // The waiting accept holds the listener after this pointer is gone. Nothing is accepted until
  // the io_context runs.
  const auto listener = std::make_shared<Listener>(io, endpoint, std::move(handler), limits);
  listener->Accept();
  return listener->Bound();
}

}  // namespace zwerk::board
