// The seam to the platform host (on Android the Java activity): static methods
// looked up by class, name and signature at the time of each call. The game's
// host requests (exit dialog, share sheet, more apps, album, banners,
// connectivity) go through whichever bridge the platform installed; with none
// installed every request is silently skipped.
#pragma once

#include <optional>

namespace host {

class HostBridge {
 public:
  virtual ~HostBridge() = default;

  // Calls the static void method taking no arguments. Returns false, having
  // called nothing, when the class or the method cannot be found.
  virtual bool callStaticVoid(const char* className, const char* method, const char* signature) = 0;

  // Calls the static boolean method taking no arguments; nothing when the
  // class or the method cannot be found.
  virtual std::optional<bool> callStaticBoolean(const char* className, const char* method, const char* signature) = 0;
};

// The installed bridge (not owned); null when none is installed.
HostBridge* hostBridge();
void setHostBridge(HostBridge* bridge);

}  // namespace host
