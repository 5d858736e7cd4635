/*
 * Provides the board's tests with recorded runs, an HTTP client on plain sockets, the board as a
 * child process and a PostgreSQL server. MonkRun plays one level, and VariantRun and WithScore
 * derive other runs from such a text. BoardProcess starts the program and finds its port in the
 * log, which Http can then be pointed at. The recorded runs and the server are made on first use
 * and kept until the test program ends, so tests share them and must not depend on having them
 * fresh.
 */
#include "tests/board/board_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <fstream>
#include <thread>

#include "recording/run_file.h"
#include "tests/replay/level_one_plan.h"
#include "tests/replay/replay_support.h"
#include "tests/support/child_process.h"
#include "tools/board/run_check.h"

namespace zwerk::test::board {

namespace fs = std::filesystem;
namespace http = boost::beast::http;
extern "C" char** environ;

const std::string& MonkRun() {
  // Played once, on the first call. If the game kept no run, the test that asked first fails and
  // later calls get the same empty text.
  static const std::string text = [] {
    replay::Scenario s;
    replay::PlayLevelOneForTheMonk(s);
    s.PressAfterRecord(
        [](const replay::TraceRecord& r) { return r.at == "screenEnd" && r["screenNumber"] == 5; },
        1000, "Enter");
    const replay::RunResult played = s.Run(s.keys.last() + 3000);
    const std::string kept = "game/runs/level-1.zwrun";
    EXPECT_TRUE(s.dir.Exists(kept)) << played.err;
    return s.dir.Exists(kept) ? s.dir.Read(kept) : std::string();
  }();
  return text;
}

std::string VariantRun(int n) {
  // Keeps the text for each n, so asking again costs no second check. The map has no lock, so
  // calls must not overlap.
  static std::map<int, std::string> made;
  if (const auto it = made.find(n); it != made.end()) return it->second;
  recording::RunFile run = recording::ParseRun(MonkRun());
  // A Y pressed during the run: a key that does nothing there but makes
  // another run, which the engine plays to its own score.
  const host::Nanos at = run.start + Ms(100) + n * Ms(3);
  // Skips past keys of the same moment too, so the keys stay in order of time. For n = 5 the new
  // key comes 115 ms after the start.
  auto pos = run.keys.begin();
  while (pos != run.keys.end() && pos->at <= at) ++pos;
  run.keys.insert(pos, host::TimedKey{at, host::KeyEvent{"y"}});
  const zwerk::board::Checked checked =
      zwerk::board::CheckRun(run, RealDataDir(), std::chrono::seconds(30));
  // The run still carries the score of MonkRun here, so a reason is let through as long as some
  // score was reached; that score is then written into the run.
  EXPECT_TRUE(checked.reason.empty() || checked.reached != 0) << checked.reason;
  run.score = static_cast<std::int16_t>(checked.reached);
  return made[n] = recording::FormatRun(run);
}

std::string WithScore(const std::string& run, int score) {
  recording::RunFile parsed = recording::ParseRun(run);
  // The score has 16 bits, so one outside that range wraps: 40000 becomes -25536.
  parsed.score = static_cast<std::int16_t>(score);
  return recording::FormatRun(parsed);
}

int ClaimedScore(const std::string& run) { return recording::ParseRun(run).score; }

int ConnectTo(int port, int seconds) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  // No test waits on a board for long.
  timeval tv{seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  // The caller owns the descriptor and has to close it.
  return fd;
}

HttpReply Http(int port, const std::string& method, const std::string& target,
               const std::string& body,
               const std::vector<std::pair<std::string, std::string>>& headers) {
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
  // A POST gets the header even with an empty body, as "Content-Length: 0", so the board knows
  // that nothing follows.
  if (method == "POST" || !body.empty())
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  // Asking for the close lets the loop below read until recv returns 0, without working out where
  // the answer ends.
  request += "Connection: close\r\n\r\n" + body;
  // Returned as it is when there is no connection, no answer or an answer that cannot be parsed.
  HttpReply reply;
  const int fd = ConnectTo(port);
  if (fd < 0) return reply;
  std::size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the board may answer before it has read all (413)
    sent += static_cast<std::size_t>(n);
  }
  std::string raw;
  char buffer[65536];
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) raw.append(buffer, n);
  ::close(fd);
  // Nothing at all is no answer (the parser would take it for a bare 200).
  if (raw.empty()) return reply;
  http::response_parser<http::string_body> parser;
  // 64 MiB, above the parser's own default limit for a response.
  parser.body_limit(64 << 20);
  boost::beast::error_code ec;
  // The parser takes the header and the body in separate calls.
  std::size_t used = 0;
  while (!ec && !parser.is_done() && used < raw.size())
    used += parser.put(boost::asio::buffer(raw.data() + used, raw.size() - used), ec);
  // An answer without a length ends where the connection does, and the parser has to be told of
  // that.
  if (!ec && !parser.is_done()) parser.put_eof(ec);
  if (ec || !parser.is_header_done()) return reply;
  const auto& res = parser.get();
  reply.status = static_cast<int>(res.result_int());
  for (const auto& field : res) {
    std::string name(field.name_string());
    // Header names have no case in HTTP, so tests look them up in lower case. Of a repeated header
    // only the last value is kept.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    reply.headers[name] = std::string(field.value());
  }
  reply.body = res.body();
  return reply;
}

std::string Query(const std::string& path, const std::string& key, const std::string& text) {
  std::string out = path + "?" + key + "=";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    // Unsigned, because isalnum is undefined for a negative char and the shift below must give an
    // index from 0 to 15. A space becomes "%20" and the two bytes of "é" become "%C3%A9". Only
    // `text` is encoded; the path and the key go in as they are.
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '-' || c == '_' || c == '.') {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

BoardProcess::BoardProcess(std::vector<std::string> args) {
  const fs::path program = replay::BuildDir() / "zwerk-board";
  // Port 0 makes the system pick a free port, so several boards can run side by side; the real
  // number is read from the log below.
  std::vector<std::string> all = {program.string(), "--listen", "127.0.0.1:0", "--data",
                                  RealDataDir().string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `all`, which must not change until the process has been
  // spawned.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string log = (dir_.path() / "board.log").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << program;
    pid_ = -1;
    return;
  }
  const std::string mark = "listening on http://127.0.0.1:";
  // Up to 1000 looks at the log with 10 ms between them, so about ten seconds at the least before
  // giving up.
  for (int i = 0; i < 1000 && port_ == 0; ++i) {
    const std::string text = Log();
    if (const std::size_t at = text.find(mark); at != std::string::npos)
      port_ = std::atoi(text.c_str() + at + mark.size());
    else if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // waitpid has already collected the ended process, so its number may go to another one and
      // Stop must not signal it.
      pid_ = -1;
      break;
    } else
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (port_ == 0) ADD_FAILURE() << "the board did not start: " << Log();
}

BoardProcess::~BoardProcess() { Stop(true); }

int BoardProcess::Stop(bool kill) {
  // Makes a second call harmless, such as the destructor's after a test has stopped the board
  // itself.
  if (pid_ < 0) return -1;
  ::kill(pid_, kill ? SIGKILL : SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // A death by signal is told as shells do: SIGKILL, signal 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string BoardProcess::Log() const {
  std::ifstream in(dir_.path() / "board.log");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {

const fs::path kPgBin = "/usr/lib/postgresql/15/bin";

// Runs a PostgreSQL program as the unprivileged player; its status.
int AsPlayer(const std::vector<std::string>& args) {
  Child child([&](int reportFd) {
    // The server pg_ctl leaves running must not hold the report pipe open.
    ::close(reportFd);
    BecomeThePlayer();
    std::vector<char*> argv;
    // execv takes pointers to writable characters, which the const arguments cannot give.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  });
  const ChildResult result = child.Wait();
  // 127 means that the program could not be run, -1 that it did not exit by itself.
  return result.exited ? result.status : -1;
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // The port in `addr` is 0, so the system picks one and getsockname reads it back. The socket is
  // closed so that the server can take the port.
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t size = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class Cluster {
 public:
  // Each step that fails sets `why` and returns with `url` still empty, which is how PostgresUrl
  // knows that there is no server.
  Cluster() {
    if (!fs::exists(kPgBin / "initdb") || !fs::exists(kPgBin / "pg_ctl")) {
      why = "PostgreSQL 15 is not installed (" + (kPgBin / "initdb").string() +
            "): scripts/setup.sh --tests installs it";
      return;
    }
    std::string name = (fs::temp_directory_path() / "zwerk-pg-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
      why = "no temporary folder";
      return;
    }
    root_ = name;
    // mkdtemp makes the folder for its owner alone; the player needs the right to pass through it
    // to reach the data folder.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    data_ = root_ / "data";
    fs::create_directory(data_);
    // PostgreSQL refuses to run as root, so the player owns the data and runs its programs.
    GiveToPlayer(data_);
    const int port = FreePort();
    if (AsPlayer({(kPgBin / "initdb").string(), "-D", data_.string(), "-A", "trust", "-U", "board",
                  "-E", "UTF8", "--no-sync"}) != 0) {
      why = "initdb failed";
      return;
    }
    // The Unix socket goes into the data folder, where the player may write. Without fsync a crash
    // could lose data, which does not matter for a folder deleted at the end.
    const std::string opts = "-p " + std::to_string(port) + " -k " + data_.string() +
                             " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200";
    if (AsPlayer({(kPgBin / "pg_ctl").string(), "-D", data_.string(), "-o", opts, "-l",
                  (data_ / "log").string(), "-w", "start"}) != 0) {
      why = "pg_ctl start failed";
      return;
    }
    // Set only now, so that the destructor does not try to stop a server that never started.
    started_ = true;
    url = "postgresql://board@127.0.0.1:" + std::to_string(port);
  }
  ~Cluster() {
    if (started_)
      AsPlayer({(kPgBin / "pg_ctl").string(), "-D", data_.string(), "-m", "fast", "stop"});
    std::error_code ec;
    // The error code keeps remove_all from throwing out of the destructor.
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  std::string url, why;

 private:
  fs::path root_, data_;
  bool started_ = false;
};

Cluster& TheCluster() {
  // A failed start is kept as well: later calls get the same `why` and do not try again.
  static Cluster cluster;
  return cluster;
}

}  // namespace

std::optional<std::string> PostgresUrl(std::string& why) {
  Cluster& c = TheCluster();
  why = c.why;
  if (c.url.empty()) return std::nullopt;
  return c.url;
}

std::string FreshPostgresDatabase(const std::string& name) {
  std::string why;
  const std::optional<std::string> url = PostgresUrl(why);
  if (!url) return {};
  PGconn* conn = PQconnectdb((*url + "/postgres").c_str());
  EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
  // The name goes into the SQL without quotes, so it must be a plain identifier in lower case:
  // PostgreSQL would create "Runs" as runs, and the returned address would not find it. It must
  // also be new to the server, or the statement fails.
  PGresult* made = PQexec(conn, ("CREATE DATABASE " + name).c_str());
  EXPECT_EQ(PQresultStatus(made), PGRES_COMMAND_OK) << PQerrorMessage(conn);
  PQclear(made);
  PQfinish(conn);
  return *url + "/" + name;
}

}  // namespace zwerk::test::board
