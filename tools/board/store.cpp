/*
 * Holds the rules for taking and ranking a run, and picks the database from the URL. Add tries the
 * insert first and looks the digest up only when that adds nothing, so no gap opens between a
 * check and a write. Both paths count the rank under the same lock.
 */
#include "tools/board/store.h"

#include "os/terminal_text.h"

namespace zwerk::board {

Placed SqlStore::Add(const NewRun& run) {
  const std::lock_guard lock(mutex_);
  if (const std::optional<std::int64_t> id = Insert(run)) {
    Placed placed{*id, run.level, run.score, 0, true};
    // Before counts the entries ahead, so with none the rank is 1.
    placed.rank = Before(placed) + 1;
    return placed;
  }
  // Taken before, maybe by another process a moment ago: its entry is this one.
  std::optional<Placed> there = Row(run.digest);
  if (!there) throw StoreError("a run neither added nor found");
  there->rank = Before(*there) + 1;
  return *there;
}

std::optional<Placed> SqlStore::Find(const std::string& digest) {
  const std::lock_guard lock(mutex_);
  std::optional<Placed> there = Row(digest);
  if (there) there->rank = Before(*there) + 1;
  return there;
}

std::unique_ptr<Store> OpenStore(std::string_view url) {
  constexpr std::string_view kSqlite = "sqlite:";
  // The rest after the prefix is the file name: "sqlite:board.db" opens board.db.
  if (url.starts_with(kSqlite)) {
    const std::string file(url.substr(kSqlite.size()));
    if (file.empty()) throw StoreError("sqlite: needs a file name, as in sqlite:board.db");
    return OpenSqliteStore(file);
  }
  if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
    return OpenPostgresStore(std::string(url));
  throw StoreError("a database as sqlite:FILE or postgresql://…, not \"" +
                   ForTerminal(std::string(url), 40) + "\"");
}

}  // namespace zwerk::board
