#pragma once
// A real zwerk-board started by the test, spoken to over real HTTP, on a real
// SQLite file or a real PostgreSQL cluster made in a temporary folder.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace zwerk::test::board {

// Run files made by the replay driver: level 1 with every trick, kept as the
// game keeps a high score, and variants of it with a key more (each a run
// of its own, its claimed score the one the engine reaches).
const std::string& MonkRun();
std::string VariantRun(int n);
// The run with its claimed score set by hand.
std::string WithScore(const std::string& run, int score);
int ClaimedScore(const std::string& run);

struct HttpReply {
  int status = 0;                              // 0: no answer (the connection was closed)
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

// A connection to the board, its reads given up after `seconds`; -1 when refused.
int ConnectTo(int port, int seconds = 30);

// One request on a fresh connection.
HttpReply Http(int port, const std::string& method, const std::string& target,
               const std::string& body = "",
               const std::vector<std::pair<std::string, std::string>>& headers = {});
// The target with `text` percent-encoded as the query's value.
std::string Query(const std::string& path, const std::string& key, const std::string& text);

class BoardProcess {
 public:
  // Started with --listen 127.0.0.1:0, the art of the build, and `args`;
  // waits until it listens.
  explicit BoardProcess(std::vector<std::string> args);
  ~BoardProcess();
  BoardProcess(const BoardProcess&) = delete;
  BoardProcess& operator=(const BoardProcess&) = delete;

  int port() const { return port_; }
  // Its exit status after SIGTERM, or after SIGKILL with `kill`.
  int Stop(bool kill = false);
  std::string Log() const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// One PostgreSQL 15 cluster for the whole test program, run by an
// unprivileged user; nothing, with the reason in `why`, when its programs
// are not installed.
std::optional<std::string> PostgresUrl(std::string& why);
// A fresh database in that cluster, for one test.
std::string FreshPostgresDatabase(const std::string& name);

}  // namespace zwerk::test::board
