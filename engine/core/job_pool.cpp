#include "engine/core/job_pool.h"

#include <algorithm>

namespace engine {

int JobPool::SpareCores(int atMost) {
  unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, static_cast<unsigned>(std::max(1, atMost))));
}

JobPool::JobPool(int threads) : size_(std::max(1, threads)) {}

JobPool::~JobPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void JobPool::Run(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    if (static_cast<int>(threads_.size()) < size_)
      threads_.emplace_back([this] { Work(); });
  }
  wake_.notify_one();
}

void JobPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) break;  // stopping, and nothing left to do
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
  if (threadExit_) threadExit_();
}

}  // namespace engine
