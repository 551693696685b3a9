#include "host/host_application.h"

#include "engine/core/log.h"
#include "host/host_bridge.h"

namespace host {
namespace {

constexpr const char* kActivity = "HostActivity";

// Calls a no-argument static void method of the activity; true when the host
// had it.
bool requestActivity(const char* method) {
  HostBridge* bridge = hostBridge();
  return bridge != nullptr && bridge->callStaticVoid(kActivity, method, "()V");
}

}  // namespace

void HostApplication::ExitPopUp() {
  if (requestActivity("showExitDialog")) engine::logLine("host", "exit dialog requested");
}

void HostApplication::MoreApps() {
  if (requestActivity("moreApps")) engine::logLine("host", "more apps requested");
}

void HostApplication::ShowShareDailog() {
  if (requestActivity("ShowShareDailog")) engine::logLine("host", "share dialog requested");
}

void HostApplication::SaveImageToAlbum() {
  if (requestActivity("SaveImageToAlbum")) engine::logLine("host", "save to album requested");
}

// Banner requests are frequent and unremarkable, so they leave no log line.
void HostApplication::ShowBannerAd() { requestActivity("showBanner"); }
void HostApplication::HideBannerAd() { requestActivity("hideBanner"); }

}  // namespace host
