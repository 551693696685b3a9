// The engine services a game runs on: the scheduler, the event dispatcher,
// the release pool and the file access. Each director owns one set
// (Director::scheduler() and so on); code without a director at hand reaches
// the current director's set through `services()`.
//
// With no director alive a process-wide standby set serves instead, so nodes,
// actions, listeners and loaders made outside a game (unit tests, start-up
// before the director) work as usual, only nothing drives them. A new
// director takes over what the standby set holds (pending releases, busy
// nodes, listeners, the asset root or source, the writable directory and its
// write listener) and a director that goes hands back whatever of it is
// still alive, so nothing ever points into a dead director. Main thread only.
#pragma once

#include "engine/actions/scheduler.h"
#include "engine/core/file_system.h"
#include "engine/core/ref_counted.h"
#include "engine/input/event_dispatcher.h"

namespace engine {

struct Services {
  // Moves everything held here into `to`: pending releases, busy nodes and
  // listeners join those of `to`; the file set-up replaces that of `to`
  // when this one has any.
  void moveTo(Services& to);

  FileSystem files;
  ReleasePool releasePool;
  Scheduler scheduler;
  EventDispatcher events;
};

// The current director's services, or the standby set when none is alive.
Services& services();

}  // namespace engine
