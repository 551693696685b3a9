/*
 * Keeps one process-wide bridge pointer; installing another replaces it without deleting it.
 */
#include "host/host_bridge.h"

namespace host {
namespace {
HostBridge* g_bridge = nullptr;
}
HostBridge* hostBridge() { return g_bridge; }
void setHostBridge(HostBridge* bridge) { g_bridge = bridge; }
}  // namespace host
