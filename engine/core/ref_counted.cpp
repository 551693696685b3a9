#include "engine/core/ref_counted.h"

#include <cassert>

namespace engine {

RefCounted::~RefCounted() = default;

void RefCounted::release() {
  assert(refs_ > 0);
  if (--refs_ == 0) delete this;
}

RefCounted* RefCounted::autorelease() {
  ReleasePool::instance().add(this);
  return this;
}

ReleasePool& ReleasePool::instance() {
  static ReleasePool pool;
  return pool;
}

void ReleasePool::drain() {
  while (!objects_.empty()) {
    std::vector<RefCounted*> batch;
    batch.swap(objects_);
    for (RefCounted* object : batch) object->release();
  }
}

}  // namespace engine
