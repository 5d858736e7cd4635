#pragma once
// How often one address may send a run: a bucket of a few runs that fills
// again at a steady rate.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zwerk::board {

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  // `perMinute` runs a minute on average, `burst` at once.
  RateLimit(double perMinute, double burst);
  // True when `address` may send one more now (and counts it).
  bool Take(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  double Refilled(const Bucket& b, Clock::time_point now) const;

  const double perSecond_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace zwerk::board
