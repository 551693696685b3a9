/*
 * Copies the game's picture file into a folder under the first free numbered name, and reports
 * host requests as JSON events. A copy that fails is logged and gives nullopt; one that succeeds
 * gives the new path.
 */
#include "platform/shared/host_requests.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/file_system.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace platform {

namespace fs = std::filesystem;

std::string sharedPicturePath() { return engine::files().writableDir() + "/Image_Save.png"; }

std::string userPicturesDir() {
  // A variable that is set but empty counts as unset. With neither one usable, the result is
  // relative to the working directory.
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Pictures";
  return "Pictures";
}

std::optional<std::string> copyToPictures(const std::string& picture, const std::string& folder) {
  std::error_code ec;
  if (!fs::is_regular_file(picture, ec)) {
    engine::logLine("host", "nothing to save: %s is missing", picture.c_str());
    return std::nullopt;
  }
  fs::create_directories(folder, ec);
  if (ec) {
    engine::logLine("host", "cannot make %s: %s", folder.c_str(), ec.message().c_str());
    return std::nullopt;
  }
  // The lowest free number wins: with 1 and 3 taken, the picture becomes beauty_salon_2.png. After
  // 99999 the search gives up.
  for (int n = 1; n < 100000; ++n) {
    fs::path target = fs::path(folder) / ("beauty_salon_" + std::to_string(n) + ".png");
    if (fs::exists(target, ec)) continue;
    // Written whole or not at all, like every file the game saves.
    std::optional<std::vector<unsigned char>> bytes = engine::FileSystem::readFile(picture);
    // Null means success. The bytes are dereferenced only once the read is known to have worked.
    const char* failed = !bytes ? "cannot read the picture"
                                : engine::FileSystem::replaceFile(
                                      target.string(), {reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    if (failed != nullptr) {
      engine::logLine("host", "cannot save to %s: %s (%s)", target.c_str(), failed, std::strerror(errno));
      return std::nullopt;
    }
    engine::logLine("host", "saved picture to %s", target.c_str());
    return target.string();
  }
  engine::logLine("host", "no free picture name in %s", folder.c_str());
  return std::nullopt;
}

void reportHostRequest(const char* method, const std::string& file) {
  engine::JsonWriter w;
  w.beginObject().field("type", "host").field("op", method);
  // Requests without a file leave the field out instead of sending an empty one.
  if (!file.empty()) w.field("file", file);
  w.endObject();
  engine::reportEvent(w.str());
}

}  // namespace platform
