// Where the game's assets come from, as the platform supplies them: files
// under a folder on the desktop (FileSystem's own root), preloaded data in the
// browser, the APK's asset manager on Android. Names are bare asset names,
// already checked safe by FileSystem.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // Whole contents, or nothing when there is no such asset or it cannot be read.
  virtual std::optional<std::vector<unsigned char>> read(const std::string& name) const = 0;
  virtual bool contains(const std::string& name) const = 0;
  // A file path for consumers that open files themselves; none by default.
  virtual std::optional<std::string> path(const std::string& /*name*/) const { return std::nullopt; }
};

}  // namespace engine
