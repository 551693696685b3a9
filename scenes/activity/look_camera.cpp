#include "scenes/activity/look_camera.h"

#include <string>

#include "app/fit_scale.h"
#include "app/gallery.h"
#include "app/screen_shape.h"
#include "engine/actions/action.h"
#include "engine/core/file_system.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/ui/menu.h"
#include "scenes/activity/touch_target.h"
#include "scenes/menus/setting_panel.h"

using namespace engine;

namespace {

// Relative to the menu at the centre: left of the next button at the top
// right, above the strips and clear of the dress-up girl's head on every shape.
constexpr Vec2 kCameraAt{190, 440};
// The kept picture lands here, small, near the top right corner.
constexpr Vec2 kLandAt{330, 440};
constexpr float kLandScale = 0.2f;  // of the whole screen

struct Timing {
  float flashOut, fly, rest, fade;
};
constexpr Timing kTiming{.flashOut = 0.35f, .fly = 0.6f, .rest = 0.5f, .fade = 0.3f};
// The flying copy is a quarter of the frame's pixels: it only ever shows small.
constexpr int kFlyShrink = 4;
constexpr Vec2 kFlashCover{1.6f, 3};  // times the window
constexpr const char* kFlyKey = "lookCamera:kept";
constexpr const char* kShutter = "camera_shutter.mp3";

}  // namespace

LookCamera* LookCamera::create(Keeper keep) {
  LookCamera* camera = createScreen<LookCamera>();
  if (camera) camera->keep_ = std::move(keep);
  return camera;
}

bool LookCamera::init() {
  if (!Layer::init()) return false;
  setName("lookCamera");
  float fx = fitScaleX(), fy = fitScaleY();
  Size win = Director::current()->winSize();
  flash = Sprite::create("look_flash.png");
  if (!flash) return false;
  flash->setName("cameraFlash");
  flash->setPosition(win.width / 2, win.height / 2);
  // Well past the whole layer, squashed or not: the picture is small, plain
  // white inside a clear rim.
  Size picture = flash->contentSize();
  flash->setScale(kFlashCover.x * win.width / picture.width, kFlashCover.y * win.height / picture.height);
  flash->setOpacity(0);
  addChild(flash, 1);
  menu = Menu::create();
  if (!menu) return false;
  menu->setName("cameraMenu");
  cameraButton = MenuItemImage::create("look_camera.png", "look_camera.png", [this](MenuItemImage*) { press(); });
  if (!cameraButton) return false;
  cameraButton->setName("cameraButton");
  cameraButton->setPosition(fx * kCameraAt.x - safeRight(), fy * kCameraAt.y + topRaise());
  cameraButton->setScale(fx, fy);
  cameraButton->setMinTouchSide(kMinTouchSide);
  menu->addItem(cameraButton);
  addChild(menu, 2);
  return true;
}

void LookCamera::press() {
  playSound(kShutter);
  Image picture;
  bool kept = keep_ && keep_(&picture);
  flash->stopAllActions();
  flash->setOpacity(255);
  flash->runAction(fadeOut(kTiming.flashOut));
  if (!kept) {
    // The gallery logged why; the child sees that this look was not kept.
    SettingPanel::showCouldNotSave(this, menu->position() + cameraButton->position());
    return;
  }
  ++keptLooks;
  flyKeptPicture(std::move(picture));
}

// The look just kept (the picture the gallery wrote, not read back) shrinks
// from the whole screen into the corner and fades there.
void LookCamera::flyKeptPicture(Image picture) {
  if (picture.empty()) return;
  auto texture = Director::current()->textures().fromImage(kFlyKey, shrunk(std::move(picture), kFlyShrink));
  if (keptPicture) keptPicture->removeFromParent();
  keptPicture = texture ? Sprite::createWithTexture(texture) : nullptr;
  Sprite* kept = keptPicture;
  if (!kept) return;
  kept->setName("keptLook");
  Size win = Director::current()->winSize();
  Size size = kept->contentSize();
  // Through the activity's squash on tall screens, as the screen shows it.
  float squash = parent() && parent()->scaleY() != 0 ? parent()->scaleY() : 1;
  Vec2 full{win.width / size.width, win.height / size.height / squash};
  Vec2 centre{win.width / 2, win.height / 2};
  float fx = fitScaleX(), fy = fitScaleY();
  Vec2 land{centre.x + fx * kLandAt.x - safeRight(), centre.y + fy * kLandAt.y + topRaise()};
  kept->setPosition(centre);
  kept->setScale(full.x, full.y);
  addChild(kept, 0);
  kept->runAction(
      sequence(spawn(moveTo(kTiming.fly, land), scaleTo(kTiming.fly, full.x * kLandScale, full.y * kLandScale)),
               delay(kTiming.rest), fadeOut(kTiming.fade), hide()));
}

void LookCamera::describeState(JsonWriter& out) const { out.field("keptLooks", keptLooks); }
