#pragma once
// Running part of a test in a child process: to kill it part way, to give it
// resource limits, or to run it as a player who is not root.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace zwerk::test {

struct ChildResult {
  bool exited = false;  // false: ended by a signal
  int status = -1;      // exit status, or the signal
  std::string output;   // what the body returned
};

// A forked child with a pipe back to its parent. The body runs in the child
// with the pipe's write end; the child ends with status 0 when it returns.
class Child {
 public:
  explicit Child(const std::function<void(int reportFd)>& body);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // What the child wrote, until it closed the pipe or `most` bytes came.
  std::string Read(std::size_t most = static_cast<std::size_t>(-1));
  void Kill();
  // Waits for the end of the child; `output` is left empty.
  ChildResult Wait();

 private:
  pid_t pid_ = -1;
  int readFd_ = -1;
};

// Runs `body` in a forked child and waits for it. The child ends with status 0
// after the body returns and hands back its result; a crash is a signal.
ChildResult InChild(const std::function<std::string()>& body);

// The player the permission tests run as: when the tests run as root, an
// ordinary user (nobody), otherwise the user running them.
struct Player {
  uid_t uid;
  gid_t gid;
};
Player ThePlayer();
bool RunningAsRoot();
// Called first in a child body: from then on the child is ThePlayer().
void BecomeThePlayer();
// Gives `path` to the player (when running as root; a no-op otherwise).
void GiveToPlayer(const std::filesystem::path& path);

}  // namespace zwerk::test
