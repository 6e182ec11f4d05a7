/*
 * Checks that a paused pool holds its jobs back, and that neither resuming nor destroying it loses
 * one. Each pool lives in an inner scope, so the results are read once its destructor has finished
 * the work.
 */
#include "engine/core/job_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

using engine::JobPool;

TEST(JobPool, APausedPoolKeepsItsJobsAndRunsThemInOrderOnceResumed) {
  if (!JobPool::ThreadsAvailable()) GTEST_SKIP() << "no threads here";
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> done{0};
  {
    // A single worker, so jobs cannot overtake each other and order shows the sequence in which
    // they were taken.
    JobPool pool(1);
    pool.Pause();
    for (int i = 0; i < 5; ++i)
      pool.Run([&, i] {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(i);
        ++done;
      });
    EXPECT_EQ(pool.Queued(), 5u);  // none taken while paused
    EXPECT_EQ(done.load(), 0);
    pool.Resume();
    pool.Resume();  // a second time changes nothing
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(JobPool, DestroyingAPausedPoolStillRunsEveryJob) {
  std::atomic<int> done{0};
  {
    JobPool pool(2);
    pool.Pause();
    for (int i = 0; i < 4; ++i) pool.Run([&] { ++done; });
  }
  EXPECT_EQ(done.load(), 4);
}

}  // namespace
