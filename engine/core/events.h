// Observable engine events for tools: sound calls, host requests and scene
// switches are reported as one-line JSON objects to an optional observer (the
// test driver collects them for its `events` command). Without an observer,
// reporting costs one branch.
#pragma once

#include <functional>
#include <string>

namespace engine {

using EventObserver = std::function<void(const std::string& json)>;
void setEventObserver(EventObserver observer);
bool hasEventObserver();
void reportEvent(const std::string& json);

}  // namespace engine
