/*
 * Answers the game's static calls by comparing class and method names with the few it knows, and
 * refuses the rest. Each call it accepts is reported through reportHostRequest, with a file name
 * where a picture is involved. An exit dialog request only raises a counter, which
 * answerExitDialog lowers again.
 */
#include "platform/shared/recording_host.h"

#include <cstring>
#include <optional>
#include <string>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "platform/shared/host_requests.h"

namespace platform {
namespace {
// Names are compared byte for byte, so the spelling here must stay exactly as the game sends it. A
// method missing from this list makes callStaticVoid return false with no event.
const char* const kActivityMethods[] = {"showExitDialog",   "moreApps",   "ShowShareDailog",
                                        "SaveImageToAlbum", "showBanner", "hideBanner"};
}  // namespace

std::string RecordingHost::picturesDir() { return engine::files().writableDir() + "/Pictures"; }

bool RecordingHost::callStaticVoid(const char* className, const char* method, const char*) {
  if (std::strcmp(className, "HostActivity") != 0) return false;
  for (const char* known : kActivityMethods) {
    if (std::strcmp(known, method) != 0) continue;
    // Share and save behave as on the desktop, so the driver sees the file.
    if (std::strcmp(method, "ShowShareDailog") == 0) {
      std::string file = sharedPicturePath();
      reportHostRequest(method, file);
      engine::logLine("host", "share %s", file.c_str());
    } else if (std::strcmp(method, "SaveImageToAlbum") == 0) {
      // A failed copy is still reported, with an empty file name.
      std::optional<std::string> saved = copyToPictures(sharedPicturePath(), picturesDir());
      reportHostRequest(method, saved.value_or(std::string()));
    } else {
      reportHostRequest(method);
    }
    if (std::strcmp(method, "showExitDialog") == 0) ++pendingExitDialogs_;
    return true;
  }
  return false;
}

std::optional<bool> RecordingHost::callStaticBoolean(const char* className, const char* method, const char*) {
  // An empty result means the call is not known here, while false is a real answer: no connection.
  if (std::strcmp(className, "Connectivity") != 0 || std::strcmp(method, "isConnectedToInternet") != 0)
    return std::nullopt;
  reportHostRequest(method);
  return false;
}

}  // namespace platform
