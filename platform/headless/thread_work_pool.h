// The native runners' work pool: each run() is shared by the caller and up
// to `threads - 1` threads started for it, which take jobs in turn until none
// is left. Threads live only for the run: start-up calls it once or twice.
#pragma once

#include <memory>

#include "engine/core/work_pool.h"

namespace platform {

std::unique_ptr<engine::WorkPool> makeThreadWorkPool(int threads);
// The cores this process may run on (its affinity), at least 1.
int usableCores();
// Installs a pool as wide as the usable cores, at most four: start-up has
// about that many big pictures to decode.
void installThreadWorkPool();

}  // namespace platform
