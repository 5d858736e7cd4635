// zwerk-board: a board of proven runs over HTTP.
#include <unistd.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <iostream>
#include <thread>

#include "launch/end_signals.h"
#include "os/terminal_text.h"
#include "tools/board/board_api.h"
#include "tools/board/board_options.h"
#include "tools/board/http_server.h"
#include "tools/board/store.h"
#include "tools/board/verify_pool.h"

namespace {

using namespace zwerk;
using namespace zwerk::board;
namespace fs = std::filesystem;

// The art beside the program, as the build and an install lay it out.
fs::path FindData(const std::optional<fs::path>& given) {
  if (given) {
    if (!fs::is_directory(*given))
      throw UsageError("no data folder " + ForTerminal(given->string(), 200));
    return *given;
  }
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& dir :
         {self.parent_path() / "data", self.parent_path().parent_path() / "share" / "zwerk-day"})
      if (fs::is_regular_file(dir / "hs._dt", ec)) return dir;
  }
  throw UsageError("no data folder found beside the program: give --data DIR");
}

int Run(BoardOptions options) {
  options.settings.data = FindData(options.data);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned threads = options.threads ? options.threads : std::min(cores, 4u);
  const unsigned workers = options.workers ? options.workers : cores;
  const unsigned waiting = options.waiting ? options.waiting : 4 * workers;

  const std::unique_ptr<Store> store = OpenStore(options.db);
  VerifyPool pool(workers, waiting);
  BoardApi api(*store, pool, options.settings);

  boost::asio::io_context io(static_cast<int>(threads));
  boost::system::error_code bad;
  const boost::asio::ip::address address = boost::asio::ip::make_address(options.host, bad);
  if (bad)
    throw UsageError("--listen: \"" + ForTerminal(options.host, 80) + "\" is not an IP address");
  const boost::asio::ip::tcp::endpoint endpoint(address, options.port);
  const boost::asio::ip::tcp::endpoint bound = Serve(
      io, endpoint,
      [&api](const Request& request, const Respond& respond) { api.Handle(request, respond); },
      options.limits);
  boost::asio::signal_set stop(io, SIGINT, SIGTERM);
  stop.async_wait([&io](const boost::system::error_code&, int) { io.stop(); });
  // The first line, which a service manager's log and the tests read.
  std::cerr << "zwerk-board: listening on http://"
            << (bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                        : bound.address().to_string())
            << ':' << bound.port() << "/ with " << workers << " workers" << std::endl;
  std::vector<std::thread> serving;
  for (unsigned i = 1; i < threads; ++i) serving.emplace_back([&io] { io.run(); });
  io.run();
  for (std::thread& t : serving) t.join();
  // The runs being played are played to the end and stored, while the API
  // and the database they use are still there; their answers go nowhere.
  pool.Finish();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  launch::IgnoreWriteSignals();
  try {
    const BoardOptions options = ParseBoardOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << BoardHelp();
      return 0;
    }
    return Run(options);
  } catch (const UsageError& e) {
    std::cerr << "zwerk-board: " << e.what() << "\n(zwerk-board --help lists the options)\n";
    return 2;
  } catch (const boost::system::system_error& e) {
    // The address taken by another program, or not this machine's.
    std::cerr << "zwerk-board: cannot listen there: " << e.what() << '\n';
    return 1;
  } catch (const StoreError& e) {
    std::cerr << "zwerk-board: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "zwerk-board: " << e.what() << '\n';
    return 1;
  }
}
