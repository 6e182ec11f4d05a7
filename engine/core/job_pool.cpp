#include "engine/core/job_pool.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#include "engine/core/log.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

bool StartThread(std::vector<std::thread>& threads, const std::function<void()>& body) {
  try {
    threads.emplace_back(body);
    return true;
  } catch (const std::system_error& e) {
    // A limit on processes or on address space: the work goes on with the threads there
    // are, or on the caller's own. Said once, however often it happens.
    static std::atomic<bool> said{false};
    if (!said.exchange(true))
      Log(std::string("cannot start another thread (") + e.what() +
          "); loading goes on with fewer threads");
    return false;
  }
}

unsigned JobPool::Cores() {
#if defined(__linux__)
  // The cores this process may run on, which is fewer than the machine has when it is
  // pinned (taskset, a container's CPU set): threads beyond those only take turns.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

int JobPool::SpareCores(int atMost) {
  unsigned cores = Cores();
  return static_cast<int>(
      std::clamp(cores > 1 ? cores - 1 : 1u, 1u, static_cast<unsigned>(std::max(1, atMost))));
}

bool JobPool::ThreadsAvailable() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return false;
#else
  return true;
#endif
}

JobPool::JobPool(int threads) : size_(std::max(1, threads)) {}

JobPool::~JobPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    paused_ = false;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void JobPool::Run(std::function<void()> job) {
  if (!ThreadsAvailable()) {
    job();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (static_cast<int>(threads_.size()) < size_ && !cannotStart_)
      cannotStart_ = !StartThread(threads_, [this] { Work(); });
    if (!threads_.empty()) {
      jobs_.push_back(std::move(job));
      job = nullptr;
    }
  }
  if (job) {
    // Not one thread could start: the caller does the work.
    job();
    return;
  }
  wake_.notify_one();
}

void JobPool::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = true;
}

void JobPool::Resume() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!paused_) return;
    paused_ = false;
  }
  wake_.notify_all();
}

size_t JobPool::Queued() {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size();
}

void JobPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || (!paused_ && !jobs_.empty()); });
      if (jobs_.empty()) break;  // stopping, and nothing left to do
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
  if (threadExit_) threadExit_();
}

}  // namespace engine
