/*
 * Answers the game's static host calls by comparing class and method names, without carrying any
 * of them out. A recognised call is reported as a `host` event; any other returns false or nullopt
 * and reports nothing.
 */
#include "platform/headless/recording_host.h"

#include <cstring>
#include <string>

#include "engine/core/events.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace platform {
namespace {
const char* const kActivityMethods[] = {"showExitDialog", "moreApps", "ShowShareDailog", "SaveImageToAlbum",
                                        "showBanner", "hideBanner"};

void report(const char* method) {
  engine::JsonWriter w;
  w.beginObject().field("type", "host").field("op", method).endObject();
  engine::reportEvent(w.str());
}
}  // namespace

bool RecordingHost::callStaticVoid(const char* className, const char* method, const char*) {
  if (std::strcmp(className, "HostActivity") != 0) return false;
  for (const char* known : kActivityMethods) {
    if (std::strcmp(known, method) != 0) continue;
    report(method);
    // The driver's `dialog` command refuses to answer while this count is zero.
    if (std::strcmp(method, "showExitDialog") == 0) ++pendingExitDialogs_;
    return true;
  }
  return false;
}

std::optional<bool> RecordingHost::callStaticBoolean(const char* className, const char* method, const char*) {
  if (std::strcmp(className, "Connectivity") != 0 || std::strcmp(method, "isConnectedToInternet") != 0)
    return std::nullopt;
  report(method);
  // An engaged false, unlike nullopt above: the question was recognised and the answer is
  // "offline".
  return false;
}

}  // namespace platform
