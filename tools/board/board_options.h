#pragma once
// zwerk-board's command line.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/board/board_api.h"
#include "tools/board/http_server.h"

namespace zwerk::board {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct BoardOptions {
  bool help = false;
  std::string host = "127.0.0.1";
  unsigned short port = 8700;
  std::string db = "sqlite:board.db";
  std::optional<std::filesystem::path> data;  // else found beside the program
  BoardSettings settings;
  HttpLimits limits;
  unsigned threads = 0;  // serving connections; 0: one a core, at most 4
  unsigned workers = 0;  // playing runs again; 0: one a core
  unsigned waiting = 0;  // runs waiting for a worker; 0: four a worker
};

BoardOptions ParseBoardOptions(const std::vector<std::string>& args);
std::string BoardHelp();

}  // namespace zwerk::board
