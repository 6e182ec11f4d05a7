#pragma once
// A few threads that run jobs in the order given; started with the first job. Destroying it
// runs what is queued to the end. When no thread can be started, Run does the job itself. Sound
// decoding and picture rasterising run on these.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Starts a thread running body and adds it to threads; false (said once in the log) when the
// system refuses another thread.
bool StartThread(std::vector<std::thread>& threads, const std::function<void()>& body);

// Hands a job to be run, on another thread as a rule (tests may keep it or run it at once).
using JobRunner = std::function<void(std::function<void()>)>;

class JobPool {
 public:
  // Threads for work on the side of the frame loop: the cores but one, at most atMost.
  static int SpareCores(int atMost);
  // False in a browser page built without threads: there every job runs at once, on the
  // thread that hands it over.
  static bool ThreadsAvailable();
  // The cores the process may run on (at least 1).
  static unsigned Cores();

  explicit JobPool(int threads);
  ~JobPool();
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;
  void Run(std::function<void()> job);
  // While paused, jobs handed over wait in the queue and none starts (those already running
  // go on): the work of the first frame then has the cores to itself. Resume starts them in
  // the order given; destroying a paused pool still runs them all.
  void Pause();
  void Resume();
  // Jobs handed over that no thread has taken yet.
  size_t Queued();
  // A runner that hands its jobs to this pool.
  JobRunner Runner() {
    return [this](std::function<void()> job) { Run(std::move(job)); };
  }
  // Runs on each thread as it ends (libraries that keep state per thread free it there).
  void OnThreadExit(std::function<void()> f) { threadExit_ = std::move(f); }

 private:
  void Work();

  int size_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  bool paused_ = false;
  bool cannotStart_ = false;  // the system refused a thread: no more tries
  std::function<void()> threadExit_;
};

}  // namespace engine
