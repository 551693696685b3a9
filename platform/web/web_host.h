// The host of the browser page: answers the game's host requests the way the
// Android activity would, with the page's own dialogs. The exit dialog is a
// confirmation in the page; share and save to album offer the saved picture
// as "Image_Save.png" (through the Web Share API where the browser has it,
// else as a download); more apps opens a link in a new tab; banner requests
// are logged. Everything that leaves the game sits behind the page's parental
// gate. Every request is also reported as a "host" event.
#pragma once

#include <functional>
#include <optional>

#include "host/host_bridge.h"

namespace platform {

class WebHost final : public host::HostBridge {
 public:
  bool callStaticVoid(const char* className, const char* method, const char* signature) override;
  std::optional<bool> callStaticBoolean(const char* className, const char* method, const char* signature) override;
};

}  // namespace platform
