// The camera button every activity has near its top right corner: a press
// keeps the look (through the activity's keepLook), flashes the screen with
// a shutter sound, and the kept picture flies small into the corner. The
// whole layer is left out of the picture it takes. Added by the Activity
// base at z 101, over the settings panel, so its menu is asked about a touch
// before the activity is; it has no listeners of its own.
#pragma once

#include <functional>

#include "app/screen.h"

namespace engine {
struct Image;
class Menu;
class MenuItemImage;
}  // namespace engine

class LookCamera : public engine::Layer {
 public:
  // `keep` takes the picture, says whether the look was kept and, when it
  // was, hands the picture back in `kept` for the flight into the corner.
  using Keeper = std::function<bool(engine::Image* kept)>;
  static LookCamera* create(Keeper keep);
  bool init() override;
  const char* typeName() const override { return "LookCamera"; }
  void describeState(engine::JsonWriter& out) const override;

  // What a tap on the button does.
  void press();

  engine::Menu* menu = nullptr;
  engine::MenuItemImage* cameraButton = nullptr;
  engine::Sprite* flash = nullptr;
  engine::Sprite* keptPicture = nullptr;  // the last kept look, flying or landed
  int32_t keptLooks = 0;                  // kept by this camera since the activity was built

 private:
  void flyKeptPicture(engine::Image picture);

  Keeper keep_;
};
