// The gallery of kept looks, reached from the selection: the looks as
// thumbnails in a grid (newest first, four a row), a tap opens one big, and
// from there it can be shared (through the host's gated share) or deleted
// (the bin asks for a second tap). The back button and the back key close
// the open look, or lead back to the selection. An empty gallery shows a
// frame with the camera in it. Main thread only, like every screen.
#pragma once

#include <vector>

#include "app/gallery.h"
#include "app/screen.h"

class GalleryScreen : public ScreenLayer {
 public:
  static GalleryScreen* create() { return createScreen<GalleryScreen>(); }
  static engine::Scene* createScene() { return wrapScreen<GalleryScreen>(); }
  bool init() override;
  bool onTouchBegan(engine::Touch& touch, engine::Event& event) override;
  void onTouchEnded(engine::Touch& touch, engine::Event& event) override;
  void onKeyReleased(engine::KeyCode code, engine::Event& event) override;
  const char* typeName() const override { return "GalleryScreen"; }
  // Writes looks (how many are kept), openLook (-1 when none is open) and deleteArmed.
  void describeState(engine::JsonWriter& out) const override;

  // Shows look `index` big (0 the newest); closes it for -1.
  void openLook(int index);
  // Back: closes the open look, or leads to the selection.
  void goBack();
  // The bin: the first tap arms it, the second (within a few seconds) deletes the open look.
  void pressDelete();
  // Shares the open look through the host, which asks a grown-up first.
  void shareOpenLook();

  engine::Sprite* background = nullptr;
  engine::Sprite* backButton = nullptr;
  engine::Sprite* emptyFrame = nullptr;
  engine::Sprite* dimmer = nullptr;
  engine::Sprite* bigLook = nullptr;
  engine::Sprite* shareLook = nullptr;
  engine::Sprite* deleteLook = nullptr;
  std::vector<engine::Sprite*> thumbs;  // galleryThumb[i], i 0 the newest
  std::vector<engine::Sprite*> frames;  // the mount under each thumb
  int32_t openIndex = -1;
  int32_t deleteArmed = 0;

 private:
  void showThumbs();
  void showOpenControls(bool shown);
  void disarm();

  Gallery gallery_{Gallery::defaultFolder()};
};

// Puts the gallery button on the selection, near its home button: a menu of
// its own over the selection's content, so the selection's touches need no
// change. Null when it could not be made.
engine::Node* addGalleryButton(engine::Node* selection);
