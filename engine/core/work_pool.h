// Work that may run on several threads at once: the pictures a screen needs
// are decoded this way at start-up. The platform installs the pool (the
// native runners spread it over threads); the default, which the browser
// keeps, having no threads, runs each job inline, in order. Set up before
// the game starts, like the file system.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

class WorkPool {
 public:
  virtual ~WorkPool() = default;
  // Runs job(0) .. job(count - 1), each once, in any order and on any of its
  // threads (the caller's included), and returns when all are done.
  virtual void run(size_t count, const std::function<void(size_t)>& job) = 0;
  // How many jobs it may run at once (the inline pool: 1).
  virtual int threads() const = 0;
};

// The pool installed, or the inline one.
WorkPool& workPool();
// Null installs the inline pool again.
void setWorkPool(std::unique_ptr<WorkPool> pool);

}  // namespace engine
