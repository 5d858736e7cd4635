// The board in one SQLite file: write-ahead log, each run synced before it is
// answered, a second process on the same file waiting its turn.
#include <sqlite3.h>

#include <mutex>

#include "os/terminal_text.h"
#include "tools/board/store.h"

namespace zwerk::board {

namespace {

// AUTOINCREMENT never hands out an id again, so a lower id is an earlier run, which the order for
// ties relies on.
const std::string kSchema = std::string(
                                "CREATE TABLE IF NOT EXISTS runs (\n"
                                "  id INTEGER PRIMARY KEY AUTOINCREMENT,") +
                            kRunColumns + ");\n" + kBoardIndex;

// One prepared statement, kept for the life of the store and lent out through Use. A statement has
// one set of bindings and one cursor, so one Use must end before the next begins.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // On failure SQLite leaves stmt_ null, so there is nothing to finalize.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
      throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Bound afresh for each use, and reset when the use ends.
  class Use {
   public:
    explicit Use(sqlite3_stmt* stmt) : stmt_(stmt) {}
    // The reset ends the statement's read or write on the file, and clearing the bindings drops
    // pointers into the caller's strings.
    ~Use() {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
    Use& Bind(std::int64_t value) {
      // SQLite numbers parameters from 1, so the index goes up before it is used, and chained
      // calls fill the ? marks from left to right.
      sqlite3_bind_int64(stmt_, ++index_, value);
      return *this;
    }
    Use& Bind(const std::string& text) {
      // SQLITE_STATIC makes no copy: the string must stay alive and unchanged until the Use ends.
      sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      return *this;
    }
    // True while there is a row.
    bool Step() {
      const int rc = sqlite3_step(stmt_);
      if (rc == SQLITE_ROW) return true;
      if (rc == SQLITE_DONE) return false;
      throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
      // The text is fetched before its length, as the fetch may convert the value. A NULL reads as
      // an empty string.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
      return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                  : std::string();
    }

   private:
    sqlite3_stmt* stmt_;
    int index_ = 0;
  };
  Use Begin() { return Use(stmt_); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteStore : public SqlStore {
 public:
  explicit SqliteStore(const std::string& file) {
    // SQLITE_OPEN_NOFOLLOW refuses a path with a symbolic link.
    const int rc = sqlite3_open_v2(
        file.c_str(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    // A failed open usually still leaves a handle, which holds the message and must be closed; it
    // is null only when memory ran out.
    if (rc != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("sqlite: " + ForTerminal(file, 200) + ": " + why);
    }
    // Another process's lock is waited for up to 10 seconds before a call fails as busy.
    sqlite3_busy_timeout(db_, 10'000);
    try {
      Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
      // The table must be there before the statements below, since preparing checks the names in
      // them.
      Exec(kSchema.c_str());
      insert_.emplace(db_,
                      "INSERT INTO runs (digest, level, score, skater, speed, name, received, run)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (digest) DO NOTHING"
                      " RETURNING id");
      find_.emplace(db_, "SELECT id, level, score FROM runs WHERE digest = ?");
      rank_.emplace(db_,
                    "SELECT count(*) FROM runs WHERE level = ? AND"
                    " (score > ? OR (score = ? AND id < ?))");
      board_.emplace(db_,
                     "SELECT id, name, score, skater, speed, received FROM runs"
                     " WHERE level = ? ORDER BY score DESC, id LIMIT ?");
      text_.emplace(db_, "SELECT run FROM runs WHERE id = ?");
    } catch (...) {
      // The destructor does not run when the constructor throws.
      Close();
      throw;
    }
  }
  ~SqliteStore() override { Close(); }

  std::optional<std::int64_t> Insert(const NewRun& run) override {
    auto use = insert_->Begin();
    use.Bind(run.digest).Bind(run.level).Bind(run.score).Bind(run.skater).Bind(run.speed);
    use.Bind(run.name).Bind(run.when).Bind(run.text);
    // No row means the digest was there already.
    if (!use.Step()) return std::nullopt;
    const std::int64_t id = use.Int(0);
    // The id is read before this, as the next step leaves the row. Stepping to the end commits the
    // insert here, where a failure throws; the reset in ~Use ignores its result.
    while (use.Step()) {
    }
    return id;
  }

  std::optional<Placed> Row(const std::string& digest) override {
    auto use = find_->Begin();
    use.Bind(digest);
    if (!use.Step()) return std::nullopt;
    return Placed{use.Int(0), static_cast<int>(use.Int(1)), static_cast<int>(use.Int(2)), 0, false};
  }

  std::int64_t Before(const Placed& placed) override {
    auto use = rank_->Begin();
    // Each ? takes its own value, so the score is bound twice.
    use.Bind(placed.level).Bind(placed.score).Bind(placed.score).Bind(placed.id);
    // A count gives one row even when nothing matches, so the answer needs no check.
    use.Step();
    return use.Int(0);
  }

  std::vector<Entry> Board(int level, int limit) override {
    const std::lock_guard lock(mutex_);
    std::vector<Entry> entries;
    // Declared after the lock, so the statement is reset before the lock is let go.
    auto use = board_->Begin();
    use.Bind(level).Bind(limit);
    while (use.Step())
      entries.push_back({use.Int(0), use.Text(1), static_cast<int>(use.Int(2)),
                         static_cast<int>(use.Int(3)), static_cast<int>(use.Int(4)), use.Text(5)});
    return entries;
  }

  std::optional<std::string> RunText(std::int64_t id) override {
    const std::lock_guard lock(mutex_);
    auto use = text_->Begin();
    use.Bind(id);
    if (!use.Step()) return std::nullopt;
    return use.Text(0);
  }

 private:
  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      // Copied before the message is freed.
      const std::string why = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw StoreError("sqlite: " + why);
    }
  }
  // Statements go first: sqlite3_close refuses a connection that still has any.
  void Close() {
    insert_.reset();
    find_.reset();
    rank_.reset();
    board_.reset();
    text_.reset();
    sqlite3_close(db_);
    db_ = nullptr;
  }

  sqlite3* db_ = nullptr;
  // Optional because they can be prepared only once the file is open and the table made.
  std::optional<Statement> insert_, find_, rank_, board_, text_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& file) {
  return std::make_unique<SqliteStore>(file);
}

}  // namespace zwerk::board
