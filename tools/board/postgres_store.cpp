// The board in PostgreSQL, shared by any number of board processes: the
// database's unique digest decides which of two at once adds a run.
#include <libpq-fe.h>

#include <array>
#include <mutex>

#include "tools/board/store.h"

namespace zwerk::board {

namespace {

// Two processes starting at once make the table once.
const std::string kSchema = std::string(
                                "BEGIN;\n"
                                "SELECT pg_advisory_xact_lock(7243901);\n"
                                "CREATE TABLE IF NOT EXISTS runs (\n"
                                "  id BIGSERIAL PRIMARY KEY,") +
                            kRunColumns + ");\n" + kBoardIndex + "\nCOMMIT;";

// The name is what the server session knows the statement by, so no two in kStatements may share
// one.
struct Prepared {
  const char* name;
  const char* sql;
};
// A digest already there gives no row and no error, which is how Insert tells a repeat from a new
// run.
constexpr Prepared kInsert{
    "insert",
    "INSERT INTO runs (digest, level, score, skater, speed, name, received, run)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (digest) DO NOTHING RETURNING id"};
constexpr Prepared kFind{"find", "SELECT id, level, score FROM runs WHERE digest = $1"};
// Counts what stands before an entry in the order kBoard lists: with 500 (id 3), 500 (id 7) and
// 400 (id 1) on a level, id 7 counts 1. The two orders must change together, or ranks and table
// disagree.
constexpr Prepared kRank{"rank",
                         "SELECT count(*) FROM runs WHERE level = $1 AND"
                         " (score > $2 OR (score = $2 AND id < $3))"};
constexpr Prepared kBoard{"board",
                          "SELECT id, name, score, skater, speed, received FROM runs"
                          " WHERE level = $1 ORDER BY score DESC, id LIMIT $2"};
constexpr Prepared kText{"text", "SELECT run FROM runs WHERE id = $1"};
// Run sends just a statement's name, so one left out here would be unknown to the server.
constexpr std::array kStatements{kInsert, kFind, kRank, kBoard, kText};

// Owns one PGresult and clears it once. Copying is deleted, so Run's return value is built in
// place in the caller.
class Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  const PGresult* get() const { return result_; }
  int Rows() const { return PQntuples(result_); }
  // Copies the value out, since libpq's pointer dies with the result.
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
  }
  // Run asks for results in text format, so numbers arrive as decimal digits.
  std::int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }

 private:
  PGresult* result_;
};

// One connection, used under mutex_. Board and RunText lock it themselves; Insert, Row and Before
// are called by SqlStore's Add and Find with the lock already held, and must not take it again, as
// std::mutex is not recursive.
class PostgresStore : public SqlStore {
 public:
  explicit PostgresStore(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      // Copied first: PQfinish frees the message with the connection.
      const std::string why = PQerrorMessage(conn_);
      PQfinish(conn_);
      throw StoreError("postgresql: " + OneLine(why));
    }
    // The destructor does not run when the constructor throws, so the connection is closed here.
    try {
      // A batch answers with its last statement's result, or the first failure.
      const Result schema(PQexec(conn_, kSchema.c_str()));
      if (PQresultStatus(schema.get()) != PGRES_COMMAND_OK) Fail();
      Prepare();
    } catch (...) {
      PQfinish(conn_);
      throw;
    }
  }
  ~PostgresStore() override { PQfinish(conn_); }

  std::optional<std::int64_t> Insert(const NewRun& run) override {
    // The values stand in the order of $1 to $8 in kInsert.
    const Result added = Run(kInsert, {run.digest, std::to_string(run.level),
                                       std::to_string(run.score), std::to_string(run.skater),
                                       std::to_string(run.speed), run.name, run.when, run.text});
    if (added.Rows() != 1) return std::nullopt;
    return added.Int(0, 0);
  }

  std::optional<Placed> Row(const std::string& digest) override {
    const Result found = Run(kFind, {digest});
    if (found.Rows() != 1) return std::nullopt;
    // The rank stays 0 until SqlStore counts it with Before.
    return Placed{found.Int(0, 0), static_cast<int>(found.Int(0, 1)),
                  static_cast<int>(found.Int(0, 2)), 0, false};
  }

  std::int64_t Before(const Placed& placed) override {
    const Result rank = Run(kRank, {std::to_string(placed.level), std::to_string(placed.score),
                                    std::to_string(placed.id)});
    return rank.Int(0, 0);
  }

  std::vector<Entry> Board(int level, int limit) override {
    const std::lock_guard lock(mutex_);
    const Result rows = Run(kBoard, {std::to_string(level), std::to_string(limit)});
    std::vector<Entry> entries;
    for (int r = 0; r < rows.Rows(); ++r)
      entries.push_back({rows.Int(r, 0), rows.Text(r, 1), static_cast<int>(rows.Int(r, 2)),
                         static_cast<int>(rows.Int(r, 3)), static_cast<int>(rows.Int(r, 4)),
                         rows.Text(r, 5)});
    return entries;
  }

  std::optional<std::string> RunText(std::int64_t id) override {
    const std::lock_guard lock(mutex_);
    const Result rows = Run(kText, {std::to_string(id)});
    if (rows.Rows() != 1) return std::nullopt;
    return rows.Text(0, 0);
  }

 private:
  static std::string OneLine(std::string text) {
    for (char& c : text)
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    // libpq's messages run over lines: one line, single spaces.
    std::string out;
    // A space is kept only after a character that is not one: "FATAL:  no" with a line end becomes
    // "FATAL: no ", and the loop below drops the last space.
    for (const char c : text)
      if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    text = out;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  [[noreturn]] void Fail() { throw StoreError("postgresql: " + OneLine(PQerrorMessage(conn_))); }

  // Prepared statements live in the server session, so they are made after connecting and again
  // after a reset.
  void Prepare() {
    for (const Prepared& p : kStatements) {
      // No parameter types are given, so the server infers them from the columns.
      const Result prepared(PQprepare(conn_, p.name, p.sql, 0, nullptr));
      if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) Fail();
    }
  }

  // A statement run once more on a fresh connection when the old one was lost
  // (the server restarted, say).
  Result Run(const Prepared& statement, std::initializer_list<std::string> values) {
    std::vector<const char*> params;
    // The pointers reach into the caller's strings, which outlive this call.
    for (const std::string& v : values) params.push_back(v.c_str());
    // At most two tries. An insert whose answer was lost may have been committed; the second try
    // then gives no row, and Add finds the entry through Row.
    for (int attempt = 0;; ++attempt) {
      PGresult* result = PQexecPrepared(conn_, statement.name, static_cast<int>(params.size()),
                                        params.data(), nullptr, nullptr, 0);
      const ExecStatusType status = PQresultStatus(result);
      if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return Result(result);
      // The error text is kept by the connection, so Fail can still read it after this.
      PQclear(result);
      // A connection that is still up means the statement itself failed, and repeating it would
      // not help.
      if (attempt > 0 || PQstatus(conn_) == CONNECTION_OK) Fail();
      PQreset(conn_);
      if (PQstatus(conn_) != CONNECTION_OK) Fail();
      Prepare();
    }
  }

  PGconn* conn_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url) {
  return std::make_unique<PostgresStore>(url);
}

}  // namespace zwerk::board
