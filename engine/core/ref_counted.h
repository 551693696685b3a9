// Intrusive reference counting with a deferred-release pool.
//
// Objects start with one reference. `autorelease()` hands that reference to
// the release pool, which drops it when the frame ends (`ReleasePool::drain`),
// so a freshly made object lives until then unless something retains it: a
// parent node, the director's running scene, a running action's target.
// The game's pool lives in engine/scene/services.h. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void retain() { ++refs_; }
  // Drops one reference; the object is deleted when none is left.
  void release();
  // Hands the caller's reference to the release pool and returns this.
  RefCounted* autorelease();
  int referenceCount() const { return refs_; }

 protected:
  RefCounted() = default;
  virtual ~RefCounted();

 private:
  int refs_ = 1;
};

class ReleasePool {
 public:
  ReleasePool() = default;
  ReleasePool(const ReleasePool&) = delete;
  ReleasePool& operator=(const ReleasePool&) = delete;
  void add(RefCounted* object) { objects_.push_back(object); }
  // Releases every pooled reference. Objects released while draining (for
  // example children of a node being destroyed) are handled in the same call.
  void drain();
  std::size_t size() const { return objects_.size(); }

 private:
  std::vector<RefCounted*> objects_;
};

// Retains on construction, releases on destruction: keeps an object alive for
// the length of a scope (for example across a call-back that may remove it).
template <class T>
class RetainGuard {
 public:
  explicit RetainGuard(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  ~RetainGuard() {
    if (object_) object_->release();
  }
  RetainGuard(const RetainGuard&) = delete;
  RetainGuard& operator=(const RetainGuard&) = delete;

 private:
  T* object_;
};

}  // namespace engine
