#include "scenes/menus/gallery_screen.h"

#include <algorithm>
#include <string>

#include "app/build_table.h"
#include "app/navigation.h"
#include "app/screen_shape.h"
#include "engine/actions/action.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/menu.h"
#include "host/platform_helper.h"
#include "scenes/activity/tall_screen.h"
#include "scenes/activity/touch_target.h"
#include "scenes/menus/setting_panel.h"

using namespace engine;

namespace {

using Row = BuildRow<GalleryScreen>;

constexpr int kGridZ = 1, kOpenZ = 5, kButtonZ = 6;

// clang-format off
const Row kPictures[] = {
    {.name = "background", .file = "level_bg.png", .tallFile = "level_bg_tall.png", .place = {.share = {0.5f, 0.5f}},
     .keep = keep<&GalleryScreen::background>},
    {.name = "backButton", .file = "gallery_back.png", .z = kButtonZ,
     .place = {.at = {60, 950}, .raise = true, .side = Side::Left}, .keep = keep<&GalleryScreen::backButton>},
    {.name = "emptyGallery", .file = "gallery_empty.png", .z = kGridZ, .place = {.at = {384, 500}}, .hidden = true,
     .keep = keep<&GalleryScreen::emptyFrame>},
    {.name = "lookDimmer", .file = "look_flash.png", .z = kOpenZ, .place = {.share = {0.5f, 0.5f}},
     .scale = {80, 200}, .hidden = true, .opacity = 170, .colour = Color3B{60, 30, 70},
     .keep = keep<&GalleryScreen::dimmer>},
    {.name = "shareLook", .file = "share.png", .z = kButtonZ, .place = {.at = {234, 90}, .drop = true},
     .hidden = true, .keep = keep<&GalleryScreen::shareLook>},
    {.name = "deleteLook", .file = "gallery_bin.png", .z = kButtonZ, .place = {.at = {534, 90}, .drop = true},
     .hidden = true, .keep = keep<&GalleryScreen::deleteLook>},
};
// clang-format on

// The grid: four looks a row from the top left, newest first; each thumb
// fits a cell and keeps the proportions of the screen it was taken on.
struct Grid {
  int columns;
  Vec2 first;   // centre of the first cell
  Vec2 step;    // to the next column, to the next row
  Size cell;    // what a thumb fits in, as the screen shows it
  float mount;  // the mount's margin around a thumb
};
constexpr Grid kGrid{.columns = 4, .first = {121.5f, 830}, .step = {175, -140}, .cell = {150, 126}, .mount = 8};

// The open look fits this box at the centre, above the share and bin buttons.
constexpr Vec2 kBigAt{384, 560};
constexpr Size kBigBox{560, 760};

// Pictures decoded for the screen stay small: a thumb needs a few hundred pixels, the open look a phone's width.
constexpr int kThumbPixels = 240, kBigPixels = 1100;
constexpr float kArmedSeconds = 3;
// The selection's gallery button, right of its home button (at 60, 950), relative to the menu at the centre.
constexpr Vec2 kGalleryButtonAt{170 - 384, 950 - 512};
constexpr float kArmedScale = 1.25f, kPulseHalf = 0.15f;

Image loadShrunk(const std::string& path, int widest) {
  auto bytes = FileSystem::readFile(path);
  if (!bytes) return {};
  auto image = decodePng(bytes->data(), bytes->size(), path);
  if (!image) return {};
  int factor = std::max(1, (std::max(image->width, image->height) + widest - 1) / widest);
  return shrunk(std::move(*image), factor);
}

// A sprite of `path` fitted into `box`. On tall screens the layer's squash
// makes its points square, so one scale keeps the look's shape everywhere.
Sprite* fittedLook(const std::string& key, const std::string& path, int widest, Size box) {
  Image image = loadShrunk(path, widest);
  if (image.empty()) return nullptr;
  auto texture = Director::current()->textures().fromImage(key, std::move(image));
  Sprite* sprite = texture ? Sprite::createWithTexture(texture) : nullptr;
  if (!sprite) return nullptr;
  Size size = sprite->contentSize();
  float s = std::min(box.width / size.width, box.height / size.height);
  sprite->setScale(s);
  return sprite;
}

}  // namespace

bool GalleryScreen::init() {
  if (!ScreenLayer::init()) return false;
  if (!buildTable(*this, kPictures)) return false;
  squashForTallScreen(*this, {.backdrop = background, .tallBackdrop = true});
  showThumbs();
  registerListeners();
  return true;
}

void GalleryScreen::showThumbs() {
  for (Sprite* s : thumbs) s->removeFromParent();
  for (Sprite* s : frames) s->removeFromParent();
  thumbs.clear();
  frames.clear();
  const float fx = fitScaleX(), fy = fitScaleY();
  // Tall screens share their extra length among the six rows.
  const float taller = (topRaise() + bottomDrop()) / (Gallery::kCapacity / kGrid.columns);
  for (size_t i = 0; i < gallery_.count(); ++i) {
    const Gallery::Look& look = gallery_.looks()[i];
    Sprite* thumb = fittedLook("gallery:thumb:" + std::to_string(look.number), look.path, kThumbPixels,
                               {kGrid.cell.width * fx, kGrid.cell.height * fy + taller});
    Sprite* mount = thumb ? Sprite::create("gallery_frame.png") : nullptr;
    if (!thumb || !mount) continue;
    int column = static_cast<int>(i) % kGrid.columns, row = static_cast<int>(i) / kGrid.columns;
    // Under the back button, which keeps its distance from the top.
    Vec2 at{fx * (kGrid.first.x + column * kGrid.step.x),
            fy * (kGrid.first.y + row * kGrid.step.y) - (row + 0.5f) * taller + topRaise()};
    thumb->setName(numberedName("galleryThumb", static_cast<int>(thumbs.size())));
    thumb->setPosition(at);
    Size t = thumb->contentSize(), m = mount->contentSize();
    mount->setName(numberedName("galleryMount", static_cast<int>(frames.size())));
    mount->setPosition(at);
    mount->setScale((t.width * thumb->scaleX() + 2 * kGrid.mount) / m.width,
                    (t.height * thumb->scaleY() + 2 * kGrid.mount) / m.height);
    addChild(mount, kGridZ);
    addChild(thumb, kGridZ);
    thumbs.push_back(thumb);
    frames.push_back(mount);
  }
  emptyFrame->setVisible(thumbs.empty());
}

void GalleryScreen::showOpenControls(bool shown) {
  dimmer->setVisible(shown);
  shareLook->setVisible(shown);
  deleteLook->setVisible(shown);
  if (bigLook) bigLook->setVisible(shown);
}

void GalleryScreen::openLook(int index) {
  disarm();
  if (bigLook) {
    bigLook->removeFromParent();
    bigLook = nullptr;
  }
  if (index < 0 || static_cast<size_t>(index) >= gallery_.count()) {
    openIndex = -1;
    showOpenControls(false);
    return;
  }
  // Tall screens give the open look their extra length.
  const float extra = topRaise() + bottomDrop();
  bigLook = fittedLook("gallery:open", gallery_.looks()[static_cast<size_t>(index)].path, kBigPixels,
                       {kBigBox.width * fitScaleX(), kBigBox.height * fitScaleY() + extra});
  if (!bigLook) {
    openIndex = -1;
    showOpenControls(false);
    return;
  }
  bigLook->setName("openLook");
  bigLook->setPosition(kBigAt.x * fitScaleX(), kBigAt.y * fitScaleY() + (topRaise() - bottomDrop()) / 2);
  addChild(bigLook, kOpenZ);
  openIndex = index;
  showOpenControls(true);
}

void GalleryScreen::goBack() {
  playSound("btn_click.mp3");
  if (openIndex >= 0) {
    openLook(-1);
    return;
  }
  stopAllSounds();
  goTo(Destination::Selection);
}

void GalleryScreen::disarm() {
  deleteArmed = 0;
  unschedule("disarm");
  deleteLook->stopAllActions();
  deleteLook->setScale(fitScaleX(), fitScaleY());
}

void GalleryScreen::pressDelete() {
  if (openIndex < 0) return;
  if (deleteArmed == 0) {
    // Armed: the bin grows and rocks, and waits for a second tap.
    playSound("Tap_Button.mp3");
    deleteArmed = 1;
    float fx = fitScaleX(), fy = fitScaleY();
    deleteLook->runAction(repeatForever(
        sequence(scaleTo(kPulseHalf, fx * kArmedScale, fy * kArmedScale), scaleTo(kPulseHalf, fx * 1.1f, fy * 1.1f))));
    scheduleOnce([this] { disarm(); }, kArmedSeconds, "disarm");
    return;
  }
  playSound("btn_click.mp3");
  int index = openIndex;
  openLook(-1);
  if (!gallery_.remove(static_cast<size_t>(index))) logLine("gallery", "the look stays: it could not be deleted");
  showThumbs();
}

void GalleryScreen::shareOpenLook() {
  if (openIndex < 0) return;
  playSound("Tap_Button.mp3");
  disarm();
  // The host shares the one picture the settings panel also writes; when it
  // could not be written there is nothing to share, and the child is told so.
  if (!handLookToHost(gallery_.looks()[static_cast<size_t>(openIndex)].path)) {
    logLine("gallery", "not shared: the look could not be handed to the host");
    SettingPanel::showCouldNotSave(this, shareLook->position());
    return;
  }
  PlatformHelper::shareImage();
}

bool GalleryScreen::onTouchBegan(Touch& touch, Event&) {
  updateTouchPoint(touch);
  return true;
}

// Only where the finger is lifted counts.
void GalleryScreen::onTouchEnded(Touch& touch, Event&) {
  updateTouchPoint(touch);
  if (touchTarget(*backButton).contains(touchPoint)) {
    goBack();
    return;
  }
  if (openIndex >= 0) {
    if (touchTarget(*deleteLook).contains(touchPoint)) {
      pressDelete();
    } else if (touchTarget(*shareLook).contains(touchPoint)) {
      shareOpenLook();
    } else {
      disarm();
    }
    return;
  }
  for (size_t i = 0; i < thumbs.size(); ++i) {
    if (!touchTarget(*thumbs[i]).contains(touchPoint)) continue;
    playSound("btn_click.mp3");
    openLook(static_cast<int>(i));
    return;
  }
}

void GalleryScreen::onKeyReleased(KeyCode code, Event&) {
  if (code == KeyCode::Back) goBack();
}

void GalleryScreen::describeState(JsonWriter& out) const {
  ScreenLayer::describeState(out);
  out.field("looks", static_cast<int32_t>(gallery_.count()))
      .field("openLook", openIndex)
      .field("deleteArmed", deleteArmed);
}

Node* addGalleryButton(Node* selection) {
  Menu* menu = selection ? Menu::create() : nullptr;
  MenuItemImage* button = menu ? MenuItemImage::create("gallery_button.png", "gallery_button.png",
                                                       [](MenuItemImage*) {
                                                         playSound("Tap_Button.mp3");
                                                         goTo(Destination::Gallery);
                                                       })
                               : nullptr;
  if (!button) return nullptr;
  menu->setName("galleryMenu");
  button->setName("galleryButton");
  button->setPosition(fitScaleX() * kGalleryButtonAt.x + safeLeft(), fitScaleY() * kGalleryButtonAt.y + topRaise());
  button->setScale(fitScaleX(), fitScaleY());
  button->setMinTouchSide(kMinTouchSide);
  menu->addItem(button);
  selection->addChild(menu, 10);
  return menu;
}
