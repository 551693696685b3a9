/*
 * Shares a batch of numbered jobs between the calling thread and helpers, which draw indices from
 * one atomic counter until it reaches the count. The helpers are started and joined within the
 * same run, so no thread outlives it.
 */
#include "platform/headless/thread_work_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace platform {
namespace {

class ThreadWorkPool final : public engine::WorkPool {
 public:
  explicit ThreadWorkPool(int threads) : threads_(std::max(1, threads)) {}

  void run(size_t count, const std::function<void(size_t)>& job) override {
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> helpers;
    // The caller works too, hence one less: 3 jobs on 4 threads start 2 helpers. With no jobs
    // nothing is subtracted, as 0 - 1 would wrap.
    const size_t wanted = std::min(count, static_cast<size_t>(threads_)) - (count > 0 ? 1 : 0);
    for (size_t t = 0; t < wanted; ++t) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        // No more threads to be had: the ones started and the caller do it all.
        engine::logLine("platform", "could not start a worker thread; %zu work on", helpers.size() + 1);
        break;
      }
    }
    work();
    // The helpers refer to locals of this call, so it may not return before they end.
    for (std::thread& helper : helpers) helper.join();
  }

 private:
  int threads_;
};

}  // namespace

std::unique_ptr<engine::WorkPool> makeThreadWorkPool(int threads) { return std::make_unique<ThreadWorkPool>(threads); }

int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return std::max(1u, std::thread::hardware_concurrency());
  return std::max(1, CPU_COUNT(&set));
}

void installThreadWorkPool() { engine::setWorkPool(makeThreadWorkPool(std::min(usableCores(), 4))); }

}  // namespace platform
