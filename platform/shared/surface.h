// What a platform's surface is to the runner (platform/shared/running_game.h):
// the owner of the GL context the game draws into, kept until the director
// has freed its GL objects.
#pragma once

namespace platform {

class Surface {
 public:
  virtual ~Surface() = default;
};

}  // namespace platform
