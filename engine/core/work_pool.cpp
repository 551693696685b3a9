/*
 * Holds the one installed pool, created inline on first use and never null, so workPool() can
 * return a reference.
 */
#include "engine/core/work_pool.h"

namespace engine {
namespace {

class InlinePool final : public WorkPool {
 public:
  void run(size_t count, const std::function<void(size_t)>& job) override {
    for (size_t i = 0; i < count; ++i) job(i);
  }
  int threads() const override { return 1; }
};

std::unique_ptr<WorkPool>& installed() {
  static std::unique_ptr<WorkPool> pool = std::make_unique<InlinePool>();
  return pool;
}

}  // namespace

WorkPool& workPool() { return *installed(); }

void setWorkPool(std::unique_ptr<WorkPool> pool) {
  // The old pool is destroyed here, so references from an earlier workPool() call go stale.
  installed() = pool ? std::move(pool) : std::make_unique<InlinePool>();
}

}  // namespace engine
