/*
 * Takes an activity from its shared layers to its own content in a fixed order, and turns a drawn
 * picture into a kept look. A null node or a false build() stops init() before the squash, start()
 * and the listeners. The camera's press comes back through keepLook(), which draws by way of the
 * settings panel.
 */
#include "scenes/activity/activity.h"

#include "app/gallery.h"
#include "app/game_state.h"
#include "app/navigation.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "host/platform_helper.h"
#include "scenes/activity/look_camera.h"
#include "scenes/menus/setting_panel.h"

bool Activity::init() {
  if (!ScreenLayer::init()) return false;
  Currant_Level = level_;
  settingPanel = SettingPanel::create();
  if (!settingPanel) return false;
  addChild(settingPanel, 100);
  lookCamera = LookCamera::create([this](engine::Image* kept) { return keepLook(kept); });
  if (!lookCamera) return false;
  addChild(lookCamera, 101);
  // The camera is no part of any picture, shared or kept.
  settingPanel->controlsLeftOutOfShare = [this] {
    // Asked at each capture rather than here, because build() has not yet made the activity's
    // controls.
    std::vector<engine::Node*> controls = leftOutOfShare();
    controls.push_back(lookCamera);
    return controls;
  };
  if (!build()) return false;
  // Follows build(), since the row may point at nodes made there.
  squashForTallScreen(*this, tallScreen());
  start();
  registerListeners();
  return true;
}

void Activity::onKeyReleased(engine::KeyCode code, engine::Event&) {
  if (code != engine::KeyCode::Back) return;
  // Comes before the click, which it would otherwise cut off.
  stopAllSounds();
  playSound("btn_click.mp3");
  goTo(Destination::Selection);
}

void Activity::describeSettingPanel(engine::JsonWriter& out) const {
  out.key("settingPanel").beginObject();
  if (settingPanel) settingPanel->describeState(out);
  out.endObject();
  out.key("lookCamera").beginObject();
  if (lookCamera) lookCamera->describeState(out);
  out.endObject();
}

bool Activity::keepLook(engine::Image* keptCopy) {
  if (!settingPanel) return false;
  // Stays false if the callback never runs; the callback writes to this local, so it must finish
  // before captureActivity returns.
  bool kept = false;
  settingPanel->captureActivity([&kept, keptCopy](const engine::Image& picture) {
    Gallery gallery(Gallery::defaultFolder());
    kept = gallery.keep(picture);
    // The album takes the picture the host shares; the host asks a grown-up first.
    if (!kept) return;
    if (keptCopy) *keptCopy = picture;
    engine::logLine("gallery", "kept %s", gallery.looks().front().path.c_str());
    if (handLookToHost(gallery.looks().front().path)) PlatformHelper::saveImageToCameraRoll();
  });
  if (!kept) engine::logLine("gallery", "the look was not kept");
  return kept;
}
