/*
 * Forks children that run test code and report to the parent through a pipe. InChild builds on
 * Child: it sends the body's string, or the text of an exception, down the pipe, and the parent
 * reads to the end before it waits. The player functions swap root for an ordinary user, since
 * root would pass permission checks that a player fails.
 */
#include "tests/support/child_process.h"

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace zwerk::test {

namespace {
constexpr uid_t kNobody = 65534;
}  // namespace

// After the fork both processes hold both ends of the pipe, so each closes the one it does not
// use. If the parent kept the write end, Read would never see the end of the output.
Child::Child(const std::function<void(int reportFd)>& body) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::close(fds[0]);
    body(fds[1]);
    ::_exit(0);  // no exit handlers: they belong to the parent
  }
  ::close(fds[1]);
  readFd_ = fds[0];
}

Child::~Child() {
  if (pid_ > 0) {
    Kill();
    Wait();
  }
  if (readFd_ >= 0) ::close(readFd_);
}

std::string Child::Read(std::size_t most) {
  std::string out;
  char buffer[4096];
  while (out.size() < most) {
    const ssize_t n = ::read(readFd_, buffer, std::min(sizeof buffer, most - out.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

void Child::Kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

ChildResult Child::Wait() {
  ChildResult result;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Once waited for, the process id may be given to another process. Forgetting it keeps Kill and
  // the destructor from signalling a stranger.
  pid_ = -1;
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result;
}

ChildResult InChild(const std::function<std::string()>& body) {
  Child child([&](int reportFd) {
    std::string out;
    try {
      out = body();
    } catch (const std::exception& e) {
      out = std::string("exception: ") + e.what();
    }
    for (std::size_t done = 0; done < out.size();) {
      // A write may take fewer bytes than offered, so the loop goes on from where it stopped.
      const ssize_t n = ::write(reportFd, out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  });
  // Read comes before Wait: a child with more output than the pipe holds blocks until someone
  // reads, and waiting first would hang both.
  const std::string output = child.Read();
  ChildResult result = child.Wait();
  result.output = output;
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
  // The user id goes last, because changing the groups needs the root rights it gives up.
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
