#include "tests/support/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace zwerk::test {

namespace {
constexpr uid_t kNobody = 65534;
}  // namespace

ChildResult InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(fds[0]);
    std::string out;
    try {
      out = body();
    } catch (const std::exception& e) {
      out = std::string("exception: ") + e.what();
    }
    for (std::size_t done = 0; done < out.size();) {
      const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);  // no exit handlers: they belong to the parent
  }
  ::close(fds[1]);
  ChildResult result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result;
}

bool RunningAsRoot() { return ::geteuid() == 0; }

Player ThePlayer() {
  if (RunningAsRoot()) return {kNobody, kNobody};
  return {::getuid(), ::getgid()};
}

void BecomeThePlayer() {
  if (!RunningAsRoot()) return;
  const Player player = ThePlayer();
  if (::setgroups(0, nullptr) != 0 || ::setgid(player.gid) != 0 || ::setuid(player.uid) != 0)
    throw std::runtime_error("cannot become the player");
}

void GiveToPlayer(const std::filesystem::path& path) {
  if (!RunningAsRoot()) return;
  const Player player = ThePlayer();
  if (::chown(path.c_str(), player.uid, player.gid) != 0)
    throw std::runtime_error("cannot give " + path.string() + " to the player");
}

}  // namespace zwerk::test
