// The native runners' work pool: every job runs once, jobs really run at the
// same time, and the inline pool (the browser's) runs them in order.
#include "platform/shared/thread_work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

TEST(WorkPool, EveryJobRunsOnceWhateverTheWidth) {
  for (int threads : {1, 2, 4, 9}) {
    for (size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{100}}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(count) + " jobs");
      auto pool = platform::makeThreadWorkPool(threads);
      std::vector<std::atomic<int>> runs(count);
      pool->run(count, [&](size_t i) { ++runs[i]; });
      for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "job " << i;
    }
  }
}

TEST(WorkPool, TwoThreadsRunTwoJobsAtOnce) {
  // Each job waits for the other to have started: only a pool that runs
  // them at the same time gets both through before the deadline.
  auto pool = platform::makeThreadWorkPool(2);
  std::mutex m;
  std::condition_variable cv;
  int started = 0;
  std::atomic<int> met{0};
  pool->run(2, [&](size_t) {
    std::unique_lock<std::mutex> lock(m);
    ++started;
    cv.notify_all();
    if (cv.wait_for(lock, std::chrono::seconds(5), [&] { return started == 2; })) ++met;
  });
  EXPECT_EQ(met.load(), 2);
}

TEST(WorkPool, TheInlinePoolRunsJobsInOrderOnTheCaller) {
  engine::setWorkPool(nullptr);
  std::vector<size_t> order;
  const auto caller = std::this_thread::get_id();
  bool elsewhere = false;
  engine::workPool().run(5, [&](size_t i) {
    order.push_back(i);
    elsewhere |= std::this_thread::get_id() != caller;
  });
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(elsewhere);
}
