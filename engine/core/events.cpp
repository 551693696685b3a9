/*
 * Holds one process-wide observer, built on first use, and passes it each reported event; with
 * none set, events are dropped.
 */
#include "engine/core/events.h"

namespace engine {
namespace {
EventObserver& observer() {
  static EventObserver o;
  return o;
}
}  // namespace
void setEventObserver(EventObserver o) { observer() = std::move(o); }
bool hasEventObserver() { return static_cast<bool>(observer()); }
void reportEvent(const std::string& json) {
  if (observer()) observer()(json);
}
}  // namespace engine
