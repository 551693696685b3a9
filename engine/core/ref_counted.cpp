/*
 * Deletes an object on its last release and lets the pool drop handed-over references in batches.
 */
#include "engine/core/ref_counted.h"

#include <cassert>

#include "engine/scene/services.h"

namespace engine {

RefCounted::~RefCounted() = default;

void RefCounted::release() {
  assert(refs_ > 0);
  if (--refs_ == 0) delete this;
}

RefCounted* RefCounted::autorelease() {
  services().releasePool.add(this);
  return this;
}

void ReleasePool::drain() {
  while (!objects_.empty()) {
    // Swapped out first, as a release may add to objects_ while the batch is walked.
    std::vector<RefCounted*> batch;
    batch.swap(objects_);
    for (RefCounted* object : batch) object->release();
  }
}

}  // namespace engine
