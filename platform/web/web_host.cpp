/*
 * Answers the game's host calls by comparing class and method names, then passing the request to
 * the page. Known requests are reported first; an unknown one is left unreported and comes back as
 * false or nullopt. The signature argument plays no part.
 */
#include "platform/web/web_host.h"

#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "platform/shared/host_requests.h"
#include "platform/web/web_page.h"

namespace platform {
namespace {
bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
}  // namespace

bool WebHost::callStaticVoid(const char* className, const char* method, const char*) {
  if (!is(className, "HostActivity")) return false;
  if (is(method, "showExitDialog")) {
    reportHostRequest(method);
    // The page answers later through salon_exit_answer: the game goes on meanwhile.
    web::askToQuit();
    return true;
  }
  // Names must match the caller's letter for letter, odd spelling included.
  if (is(method, "ShowShareDailog") || is(method, "SaveImageToAlbum")) {
    std::string file = sharedPicturePath();
    reportHostRequest(method, file);
    // The flag separates the two requests: true shares the picture, false saves it.
    web::offerPicture(file, is(method, "ShowShareDailog"));
    return true;
  }
  if (is(method, "moreApps")) {
    reportHostRequest(method);
    web::openMoreApps();
    return true;
  }
  if (is(method, "showBanner") || is(method, "hideBanner")) {
    reportHostRequest(method);
    engine::logLine("host", "%s (no banners in the browser)", method);
    return true;
  }
  return false;
}

std::optional<bool> WebHost::callStaticBoolean(const char* className, const char* method, const char*) {
  // An empty optional means the call is not handled here, which differs from false, the answer for
  // being offline.
  if (!is(className, "Connectivity") || !is(method, "isConnectedToInternet")) return std::nullopt;
  reportHostRequest(method);
  return web::isOnline();
}

}  // namespace platform
