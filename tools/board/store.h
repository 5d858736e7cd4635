#pragma once
// Where the board keeps its runs: SQLite by default, PostgreSQL for boards
// that several processes share. Every statement is prepared; each run is
// committed before it is answered.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zwerk::board {

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A proven run, as it is taken.
struct NewRun {
  std::string digest;  // of the run's text: the same run is the same entry
  std::string name;
  int level = 0, score = 0, skater = 0, speed = 0;
  std::string when;  // UTC, ISO 8601
  std::string text;  // the run file as the one writer writes it
};

// A line of a level's table.
struct Entry {
  std::int64_t id = 0;
  std::string name;
  int score = 0, skater = 0, speed = 0;
  std::string when;
};

// The entry a run has on the board, new or taken before.
struct Placed {
  std::int64_t id = 0;
  int level = 0, score = 0;
  std::int64_t rank = 0;  // 1 for the best of its level
  bool added = false;     // false when the same run was there already
};

class Store {
 public:
  virtual ~Store() = default;
  // Safe from any thread.
  virtual Placed Add(const NewRun& run) = 0;
  // The entry of the run with this digest, if it is on the board.
  virtual std::optional<Placed> Find(const std::string& digest) = 0;
  // Highest score first, ties by the earliest.
  virtual std::vector<Entry> Board(int level, int limit) = 0;
  virtual std::optional<std::string> RunText(std::int64_t id) = 0;
};

// Every column but the id, which each database numbers its own way.
inline constexpr const char* kRunColumns = R"(
  digest TEXT NOT NULL UNIQUE,
  level INTEGER NOT NULL,
  score INTEGER NOT NULL,
  skater INTEGER NOT NULL,
  speed INTEGER NOT NULL,
  name TEXT NOT NULL,
  received TEXT NOT NULL,
  run TEXT NOT NULL
)";
inline constexpr const char* kBoardIndex =
    "CREATE INDEX IF NOT EXISTS runs_board ON runs (level, score DESC, id);";

// A store over SQL: each database's statements below, the rules of taking a
// run written once above them.
class SqlStore : public Store {
 public:
  Placed Add(const NewRun& run) final;
  std::optional<Placed> Find(const std::string& digest) final;

 protected:
  // The new row's id; nothing when the digest is there already.
  virtual std::optional<std::int64_t> Insert(const NewRun& run) = 0;
  // The entry with this digest, its rank not yet counted.
  virtual std::optional<Placed> Row(const std::string& digest) = 0;
  // How many entries of its level stand before it.
  virtual std::int64_t Before(const Placed& placed) = 0;
  // Held by every use of the connection.
  std::mutex mutex_;
};

// "sqlite:FILE" or "postgresql://…" (any libpq connection URI). Makes the
// table when it is not there yet.
std::unique_ptr<Store> OpenStore(std::string_view url);

std::unique_ptr<Store> OpenSqliteStore(const std::string& file);
std::unique_ptr<Store> OpenPostgresStore(const std::string& url);

}  // namespace zwerk::board
