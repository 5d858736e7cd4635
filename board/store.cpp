/*
 * Picks the database from the URL's prefix: SQLite gets what follows as a file name, PostgreSQL
 * gets the whole URL, and an unknown prefix throws StoreError.
 */
#include "board/store.h"

namespace zwerk::board {

std::unique_ptr<Store> OpenStore(std::string_view url) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (url.starts_with(kSqlite)) {
    const std::string file(url.substr(kSqlite.size()));
    if (file.empty()) throw StoreError("sqlite: needs a file name, as in sqlite:board.db");
    return OpenSqliteStore(file);
  }
  if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
    return OpenPostgresStore(std::string(url));
  // The message quotes at most the first 40 characters of the URL.
  throw StoreError("a database as sqlite:FILE or postgresql://…, not " +
                   std::string(url.substr(0, 40)));
}

}  // namespace zwerk::board
