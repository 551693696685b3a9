/*
 * Spreads numbered jobs over short-lived threads, and uses such a pool to decode pictures ahead of
 * the game. The caller of run works too, so the jobs get done even when no thread can be started.
 * DecodingAhead reads its files on the caller's thread, then decodes them on its own.
 */
#include "platform/shared/thread_work_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace platform {
namespace {

class ThreadWorkPool final : public engine::WorkPool {
 public:
  explicit ThreadWorkPool(int threads) : threads_(std::max(1, threads)) {}

  void run(size_t count, const std::function<void(size_t)>& job) override {
    std::atomic<size_t> next{0};
    auto work = [&] {
      // The atomic counter gives each index to exactly one worker; which worker, and in what order
      // jobs finish, is not fixed.
      for (size_t i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> helpers;
    // The caller is one of the workers: 10 jobs on 4 threads need 3 helpers. With no jobs nothing
    // is subtracted, as 0 - 1 would wrap to a huge count.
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
    // The helpers use `next` and `job` by reference, so they must end before this returns.
    for (std::thread& helper : helpers) helper.join();
  }

  int threads() const override { return threads_; }

 private:
  int threads_;
};

}  // namespace

std::unique_ptr<engine::WorkPool> makeThreadWorkPool(int threads) { return std::make_unique<ThreadWorkPool>(threads); }

int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return std::max(1u, std::thread::hardware_concurrency());
  return std::max(1, CPU_COUNT(&set));
}

void installThreadWorkPool() { engine::setWorkPool(makeThreadWorkPool(std::min(usableCores(), 4))); }

DecodingAhead::DecodingAhead(const std::vector<std::string>& files) {
  struct Job {
    std::string file;
    std::vector<unsigned char> bytes;
  };
  std::vector<Job> jobs;
  for (const std::string& file : files)
    if (auto bytes = engine::files().readAsset(file)) {
      // Announced before the thread starts; the thread or the catch below makes the matching
      // deliver. Unreadable files are skipped and never announced.
      engine::decodedAhead().expect(file);
      jobs.push_back({file, std::move(*bytes)});
    }
  if (jobs.empty()) return;
  // The names are copied because `jobs` has already been moved away if starting the thread throws.
  std::vector<std::string> expected;
  for (const Job& job : jobs) expected.push_back(job.file);
  try {
    thread_ = std::thread([jobs = std::move(jobs)]() mutable {
      makeThreadWorkPool(std::min(usableCores(), 4))->run(jobs.size(), [&jobs](size_t i) {
        Job& job = jobs[i];
        engine::decodedAhead().deliver(job.file, engine::decodeForUpload(job.bytes, engine::kMaxPictureSide));
        job.bytes = {};
      });
    });
  } catch (const std::system_error&) {
    // Nothing on its way after all: the game decodes them itself.
    for (const std::string& file : expected) engine::decodedAhead().deliver(file, nullptr);
  }
}

DecodingAhead::~DecodingAhead() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace platform
