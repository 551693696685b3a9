// The native runners' work pool: each run() is shared by the caller and up
// to `threads - 1` threads started for it, which take jobs in turn until none
// is left. Threads live only for the run: start-up calls it once or twice.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/work_pool.h"

namespace platform {

std::unique_ptr<engine::WorkPool> makeThreadWorkPool(int threads);
// The cores this process may run on (its affinity), at least 1.
int usableCores();
// Installs a pool as wide as the usable cores, at most four: start-up has
// about that many big pictures to decode.
void installThreadWorkPool();

// Decodes `files` (asset names) into engine::decodedAhead() on threads of
// its own from the moment it is made, so the pictures are ready when the
// game asks for them; the files are read at once, on the caller's thread.
// Waits for its threads when it goes.
class DecodingAhead {
 public:
  explicit DecodingAhead(const std::vector<std::string>& files);
  ~DecodingAhead();
  DecodingAhead(const DecodingAhead&) = delete;
  DecodingAhead& operator=(const DecodingAhead&) = delete;

 private:
  std::thread thread_;
};

}  // namespace platform
