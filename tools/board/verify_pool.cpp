/*
 * Workers take jobs from one queue in the order they came, and run them outside the lock so that
 * others can submit and take meanwhile.
 */
#include "tools/board/verify_pool.h"

namespace zwerk::board {

VerifyPool::VerifyPool(unsigned workers, std::size_t waiting) : waiting_(waiting) {
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

VerifyPool::~VerifyPool() { Finish(); }

void VerifyPool::Finish() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_)
    if (t.joinable()) t.join();
}

bool VerifyPool::Submit(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    // Jobs already running do not count towards the limit.
    if (stopping_ || jobs_.size() >= waiting_) return false;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void VerifyPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Empty here means stopping; while jobs remain, a stopping worker still takes them.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace zwerk::board
