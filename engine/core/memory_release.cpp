/*
 * Keeps the platform's release call in a function-local static, made on first use; while it is
 * empty, releaseFreeMemory does nothing.
 */
#include "engine/core/memory_release.h"

#include <utility>

namespace engine {

namespace {
std::function<void()>& installed() {
  static std::function<void()> release;
  return release;
}
}  // namespace

void releaseFreeMemory() {
  if (installed()) installed()();
}

void setFreeMemoryRelease(std::function<void()> release) { installed() = std::move(release); }

}  // namespace engine
