#include "scenes/menus/setting_panel.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/fit_scale.h"
#include "app/game_state.h"
#include "app/navigation.h"
#include "app/screen_shape.h"
#include "engine/actions/action.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/scene/director.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "engine/ui/menu.h"
#include "host/platform_helper.h"
#include "scenes/activity/own_controls.h"
#include "scenes/activity/touch_target.h"

using namespace engine;

namespace {

enum Tag { kSettings = 5001, kLevel = 5002, kSound = 5003, kMusic = 5004, kShare = 5005 };

// Created in this order, so the settings button is drawn (and hit) on top of
// the four it hides. `unfold` is where an item comes to rest, relative to the
// settings button: two short rows in the top left corner, so that the open
// panel leaves the middle of the top edge, where the dress-up girl's head
// is, clear on every shape.
struct ItemRow {
  MenuItemImage* SettingPanel::*member;
  const char* name;
  const char* picture;
  int tag;
  Vec2 unfold;
};
constexpr float kStep = 105;  // from one item's centre to the next
// clang-format off
const ItemRow kItems[] = {
    {&SettingPanel::levelItem,    "levelItem",    "level.png",    kLevel,    {kStep, 0}},
    {&SettingPanel::soundItem,    "soundItem",    "sound_on.png", kSound,    {2 * kStep, 0}},
    {&SettingPanel::musicItem,    "musicItem",    "music_on.png", kMusic,    {0, -kStep}},
    {&SettingPanel::shareItem,    "shareItem",    "share.png",    kShare,    {kStep, -kStep}},
    {&SettingPanel::settingsItem, "settingsItem", "settings.png", kSettings, {0, 0}},
};
// clang-format on

// The settings button near the top left, relative to the menu at the centre;
// it keeps its distance from the top and the left edge on every shape.
constexpr Vec2 kSettingsAt{-315, 440};
constexpr float kFoldTime = 0.5f;
constexpr float kPulseHalf = 0.2f, kPulseScale = 0.9f;
constexpr int kFoldActionTag = 1, kPulseActionTag = 2;

constexpr float kEffectsOn = 1.0f, kMusicOn = 0.3f, kOff = 0.0f;
constexpr const char* kSharedPicture = "Image_Save.png";
constexpr const char* kCouldNotSavePicture = "save_failed.png";
constexpr float kNoteFade = 0.2f, kNoteShown = 1.6f;

// Activities whose own controls (own_controls.h) are left out of the shared
// picture: the side panel and strips up to `lastStrip`. The make-up scene
// stores 2 and the dress-up scene 3 into Currant_Level when built; the spa
// stores 1 and has nothing hidden.
struct HiddenControls {
  int level;
  int lastStrip;
};
constexpr HiddenControls kHiddenWhileSharing[] = {{.level = 2, .lastStrip = 10}, {.level = 3, .lastStrip = 7}};

void setPicture(MenuItemImage* item, const char* picture) {
  item->setNormalPicture(picture);
  item->setSelectedPicture(picture);
}

// Hides the activity's own controls (the tagged side panel and strips, and
// `more`, which the activity names) for the picture and returns those it
// hid. Only controls that were showing are hidden and shown again, so a side
// panel that a page change had put away stays away after sharing.
std::vector<Node*> hideControls(Node* activity, const std::vector<Node*>& more) {
  std::vector<Node*> hidden;
  if (!activity) return hidden;
  for (Node* control : more) {
    if (!control || !control->visible()) continue;
    control->setVisible(false);
    hidden.push_back(control);
  }
  for (const HiddenControls& h : kHiddenWhileSharing) {
    if (h.level != Currant_Level) continue;
    for (int tag = kSidePanelTag; tag <= stripTag(h.lastStrip); ++tag) {
      Node* control = activity->childByTag(tag);
      if (!control || !control->visible()) continue;
      control->setVisible(false);
      hidden.push_back(control);
    }
  }
  return hidden;
}

// Draws `node` into the open canvas stretched by `k` on each axis, about the
// origin of its parent: the way the screen stretches the design area onto
// the frame. The node's own placement is put back once it is queued.
void drawStretched(RenderTexture* canvas, Node* node, Vec2 k) {
  Vec2 position = node->position();
  float sx = node->scaleX(), sy = node->scaleY();
  Vec2 shift = node->positionIgnoresAnchor()
                   ? Vec2{node->anchor().x * node->contentSize().width, node->anchor().y * node->contentSize().height}
                   : Vec2{0, 0};
  node->setScale(sx * k.x, sy * k.y);
  node->setPosition((position.x + shift.x) * k.x - shift.x, (position.y + shift.y) * k.y - shift.y);
  canvas->drawNode(node);
  node->setScale(sx, sy);
  node->setPosition(position);
}

}  // namespace

bool SettingPanel::init() {
  if (!Layer::init()) return false;
  setName("settingPanel");
  float fx = fitScaleX(), fy = fitScaleY();
  menu = Menu::create();
  if (!menu) return false;
  menu->setName("menu");
  Vec2 at{fx * kSettingsAt.x + safeLeft(), fy * kSettingsAt.y + topRaise()};
  for (const ItemRow& row : kItems) {
    MenuItemImage* item =
        MenuItemImage::create(row.picture, row.picture, [this](MenuItemImage* sender) { menuItemFunction(sender); });
    if (!item) return false;
    item->setName(row.name);
    item->setTag(row.tag);
    item->setPosition(at);
    item->setScale(fx, fy);
    item->setMinTouchSide(kMinTouchSide);
    // Folded away behind the settings button until it is touched.
    if (row.tag != kSettings) item->setEnabled(false);
    menu->addItem(item);
    this->*row.member = item;
  }
  addChild(menu);
  // Every activity builds a new panel. The switches come from the store,
  // which has each change as soon as it is made, so they hold across
  // activities and launches and the volumes follow them.
  loadSoundSwitches(Director::current()->store());
  applySoundSwitch();
  applyMusicSwitch();
  return true;
}

void SettingPanel::applySoundSwitch() {
  setPicture(soundItem, isSoundOnOff ? "sound_off.png" : "sound_on.png");
  Director::current()->audio().setEffectsVolume(isSoundOnOff ? kOff : kEffectsOn);
}

void SettingPanel::applyMusicSwitch() {
  setPicture(musicItem, isMusicOnOff ? "music_off.png" : "music_on.png");
  // The music keeps playing, only silenced.
  Director::current()->audio().setBackgroundMusicVolume(isMusicOnOff ? kOff : kMusicOn);
}

void SettingPanel::pulse(MenuItemImage* item) {
  float s = (fitScaleX() + fitScaleY()) / 2;
  item->stopActionsByTag(kPulseActionTag);
  Action* squeeze = item->runAction(sequence(scaleTo(kPulseHalf, s * kPulseScale), scaleTo(kPulseHalf, s)));
  squeeze->setTag(kPulseActionTag);
}

void SettingPanel::menuItemFunction(Node* sender) {
  if (!sender) return;
  int tag = sender->tag();
  GAME_LOG("Tag %d", tag);
  playSound("Tap_Button.mp3");
  switch (tag) {
    case kSettings:
      pulse(settingsItem);
      if (isMenuOpen == 0)
        unfold();
      else if (isMenuOpen == 1)
        fold();
      break;
    case kLevel:
      stopAllSounds();
      playSound("tap button.mp3");
      pulse(levelItem);
      goTo(Destination::Selection);
      break;
    case kSound:
      pulse(soundItem);
      isSoundOnOff = !isSoundOnOff;
      saveSoundSwitches(Director::current()->store());
      applySoundSwitch();
      break;
    case kMusic:
      pulse(musicItem);
      isMusicOnOff = !isMusicOnOff;
      saveSoundSwitches(Director::current()->store());
      applyMusicSwitch();
      break;
    case kShare:
      pulse(shareItem);
      shareCapture();
      break;
    default: break;
  }
}

// The state flips at once, so a touch during the move reverses it; the
// running move is stopped first so a pending hide cannot hide a button that
// has just been unfolded again.
void SettingPanel::unfold() {
  Vec2 home = settingsItem->position();
  for (const ItemRow& row : kItems) {
    if (row.tag == kSettings) continue;
    MenuItemImage* item = this->*row.member;
    item->stopActionsByTag(kFoldActionTag);
    item->setVisible(true);
    item->runAction(moveTo(kFoldTime, home + row.unfold))->setTag(kFoldActionTag);
    item->setEnabled(true);
  }
  isMenuOpen = 1;
}

void SettingPanel::fold() {
  Vec2 home = settingsItem->position();
  for (const ItemRow& row : kItems) {
    if (row.tag == kSettings) continue;
    MenuItemImage* item = this->*row.member;
    item->stopActionsByTag(kFoldActionTag);
    item->runAction(sequence(moveTo(kFoldTime, home), hide()))->setTag(kFoldActionTag);
    item->setEnabled(false);
  }
  isMenuOpen = 0;
}

// The design area is stretched onto a canvas of the frame's pixels as the
// screen stretches it, so on a tall phone the picture has the screen's
// proportions and not the squashed layer's.
void SettingPanel::captureActivity(const std::function<void(const Image&)>& use) {
  Director* director = Director::current();
  Size win = director->winSize();
  Size frame = director->frameSize();
  Node* activity = parent();
  std::vector<Node*> hidden =
      hideControls(activity, controlsLeftOutOfShare ? controlsLeftOutOfShare() : std::vector<Node*>{});
  Image picture;
  // Already as large as the frame: one texel a point, whatever the picture set.
  RenderTexture* canvas = RenderTexture::create(static_cast<int>(frame.width), static_cast<int>(frame.height), 1);
  if (canvas && activity && win.width > 0 && win.height > 0) {
    canvas->setPosition(frame.width / 2, frame.height / 2);
    canvas->begin();
    menu->setVisible(false);
    drawStretched(canvas, activity,
                  {static_cast<float>(static_cast<int>(frame.width)) / win.width,
                   static_cast<float>(static_cast<int>(frame.height)) / win.height});
    menu->setVisible(true);
    canvas->end();
    picture = canvas->readPixels();
  }
  use(picture);
  for (Node* control : hidden) control->setVisible(true);
}

bool SettingPanel::saveSharedPicture(const Image& picture) {
  if (picture.empty()) {
    logLine("render", "the canvas could not be drawn; nothing to share");
    return false;
  }
  auto path = files().writablePath(kSharedPicture);
  if (!path || !writePng(picture, *path)) return false;  // both log why
  logLine("render", "saved canvas to %s", path->c_str());
  files().notifyWritten(*path);
  return true;
}

void SettingPanel::forgetSharedPicture() {
  auto path = files().writablePath(kSharedPicture);
  if (!path) return;
  std::error_code ec;
  if (std::filesystem::remove(*path, ec)) {
    files().notifyWritten(*path);
  } else if (ec) {
    logLine("render", "cannot remove the old %s: %s", path->c_str(), ec.message().c_str());
  }
}

void SettingPanel::showCouldNotSave(Node* layer, Vec2 at) {
  if (!layer) return;
  if (Node* old = layer->childByName(kCouldNotSaveName)) old->removeFromParent();
  Sprite* note = Sprite::create(kCouldNotSavePicture);
  if (!note) return;
  note->setName(kCouldNotSaveName);
  note->setPosition(at);
  note->setScale((fitScaleX() + fitScaleY()) / 2);
  note->setOpacity(0);
  layer->addChild(note, 10);
  // Hidden, not removed, at its end: the next one replaces it.
  note->runAction(sequence(fadeTo(kNoteFade, 255), delay(kNoteShown), fadeOut(kNoteFade), hide()));
}

// Writes the picture to the writable directory and only then asks the host
// to share it. A picture that could not be written is not shared at all: the
// file left from an earlier share is removed, and the child sees a small
// "could not save" picture by the share button.
void SettingPanel::shareCapture() {
  captureActivity([this](const Image& picture) {
    if (saveSharedPicture(picture)) {
      PlatformHelper::shareImage();
      return;
    }
    logLine("render", "not shared: the picture could not be saved");
    forgetSharedPicture();
    showCouldNotSave(this, menu->position() + shareItem->position());
  });
}

void SettingPanel::describeState(JsonWriter& out) const { out.field("isMenuOpen", isMenuOpen); }
