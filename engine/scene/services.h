// The engine services a game runs on: the scheduler, the event dispatcher,
// the release pool and the file access. There is one set for the process,
// made on first use and kept until exit, so nodes, actions, listeners and
// loaders work the same before a director exists (start-up, unit tests),
// while one runs and after it goes; nothing of it lives in a director, so
// nothing can point into a dead one. The director drives the set: it steps
// the scheduler, feeds the dispatcher and drains the pool every frame.
// Main thread only.
#pragma once

#include "engine/actions/scheduler.h"
#include "engine/core/file_system.h"
#include "engine/core/ref_counted.h"
#include "engine/input/event_dispatcher.h"

namespace engine {

struct Services {
  FileSystem files;
  ReleasePool releasePool;
  Scheduler scheduler;
  EventDispatcher events;
};

Services& services();

}  // namespace engine
