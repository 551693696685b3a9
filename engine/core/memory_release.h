// Handing memory the game freed back to the system. An allocator may keep
// what was freed for later (glibc keeps its heap), so a screen left behind
// would still count in the process's size; the platform installs the call
// that returns it. By default nothing happens: the browser's heap never shrinks.
// Main thread only.
#pragma once

#include <functional>

namespace engine {

// Returns what the allocator holds free to the system, where the platform can.
void releaseFreeMemory();
// Installs how; an empty function installs the default again.
void setFreeMemoryRelease(std::function<void()> release);

}  // namespace engine
