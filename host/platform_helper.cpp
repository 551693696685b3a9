/*
 * Forwarding calls look up the running application each time; the connectivity query goes straight
 * to the bridge and needs no application.
 */
#include "host/platform_helper.h"

#include "engine/core/log.h"
#include "host/host_application.h"
#include "host/host_bridge.h"

namespace {

// The cast gives null both without an application and when it is of another type.
host::HostApplication* hostApp() { return dynamic_cast<host::HostApplication*>(engine::Application::current()); }

}  // namespace

void PlatformHelper::MoreApps() {
  if (auto* app = hostApp()) app->MoreApps();
}

void PlatformHelper::shareImage() {
  if (auto* app = hostApp()) app->ShowShareDailog();
}

void PlatformHelper::saveImageToCameraRoll() {
  if (auto* app = hostApp()) app->SaveImageToAlbum();
}

void PlatformHelper::Show_Banner() {
  if (auto* app = hostApp()) app->ShowBannerAd();
}

void PlatformHelper::Hide_Banner() {
  if (auto* app = hostApp()) app->HideBannerAd();
}

bool PlatformHelper::hasInternetConnection() {
  host::HostBridge* bridge = host::hostBridge();
  if (bridge == nullptr) return false;
  std::optional<bool> online = bridge->callStaticBoolean("Connectivity", "isConnectedToInternet", "()Z");
  // Tests only whether an answer came: a host reporting offline passes here and logs 0.
  if (!online) return false;
  engine::logLine("host", "is connected: %d", *online ? 1 : 0);
  return *online;
}
