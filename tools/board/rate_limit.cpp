#include "tools/board/rate_limit.h"

#include <algorithm>

namespace zwerk::board {

namespace {
// Past this many addresses the full buckets are forgotten: they would take
// no run less than a fresh one.
constexpr std::size_t kForgetAbove = 10'000;
}  // namespace

RateLimit::RateLimit(double perMinute, double burst)
    : perSecond_(perMinute / 60.0), burst_(std::max(1.0, burst)) {}

double RateLimit::Refilled(const Bucket& b, Clock::time_point now) const {
  const double seconds = std::chrono::duration<double>(now - b.at).count();
  return std::min(burst_, b.tokens + std::max(0.0, seconds) * perSecond_);
}

bool RateLimit::Take(const std::string& address, Clock::time_point now) {
  const std::lock_guard lock(mutex_);
  if (buckets_.size() > kForgetAbove)
    std::erase_if(buckets_, [&](const auto& kv) { return Refilled(kv.second, now) >= burst_; });
  auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& b = it->second;
  b.tokens = Refilled(b, now);
  b.at = now;
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

}  // namespace zwerk::board
