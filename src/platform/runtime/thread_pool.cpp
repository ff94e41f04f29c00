/*
 * Workers take jobs from one shared queue under `mutex_` and run them with the lock released.
 */
#include "platform/runtime/thread_pool.h"

namespace Tavimor {

void ThreadPool::Post(Job job) {
  const std::lock_guard lock(mutex_);
  if (stopped_) return;
  jobs_.push_back(std::move(job));
  // A woken thread counts as idle until it runs, so the whole queue is compared: two jobs and one
  // idle thread start another.
  if (jobs_.size() > idle_threads_ && threads_.size() < max_threads_) threads_.emplace_back([this] { Work(); });
  wake_.notify_one();
}

void ThreadPool::Stop() {
  std::vector<std::thread> threads;
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void ThreadPool::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_threads_;
    wake_.wait(lock, [this] { return stopped_ || !jobs_.empty(); });
    --idle_threads_;
    // Asks about the queue, not `stopped_`, so jobs already queued still run after `Stop`.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    RunGuarded(job);
    // Destroys the captures while the lock is free, since their destructors may post.
    job = nullptr;
    lock.lock();
  }
}

}  // namespace Tavimor
