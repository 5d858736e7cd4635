#pragma once
// A fixed number of workers that play runs again, with a bounded queue: a
// flood of runs is turned away at the door instead of taking the machine.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zwerk::board {

class VerifyPool {
 public:
  VerifyPool(unsigned workers, std::size_t waiting);
  // Finishes the jobs taken, then joins.
  ~VerifyPool();
  // The same, earlier: before what the jobs use goes away. Takes no more.
  void Finish();
  VerifyPool(const VerifyPool&) = delete;
  VerifyPool& operator=(const VerifyPool&) = delete;

  // False, and the job not taken, when `waiting` jobs wait already.
  bool Submit(std::function<void()> job);

 private:
  void Work();

  const std::size_t waiting_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace zwerk::board
