#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "base/async/scheduler.h"

namespace Tavimor {

/// Runs jobs in the order posted on up to `max_threads` threads, which it starts as they are needed. With one thread it
/// is a serial worker. Usable from any thread. An exception from a job is logged.
class ThreadPool {
 public:
  explicit ThreadPool(size_t max_threads) : max_threads_(max_threads) {}
  ~ThreadPool() { Stop(); }

  /// After `Stop` the job is dropped.
  void Post(Job job);

  /// Runs the jobs already posted, and ends the threads. Not to be called from a job.
  void Stop();

 private:
  void Work();

  const size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_threads_ = 0;
  bool stopped_ = false;
};

}  // namespace Tavimor
