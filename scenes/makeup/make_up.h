// The make-up activity: eye colour, hair, lashes and jewellery are chosen
// from vertical strips of thumbnails; eye shadow, lipstick and blush are
// painted with the finger by uncovering a snapshot of the face.
//
// The scene layer holds the face, a window-sized canvas over the painted
// overlays, the tool layer with the category icons (four pages), the eight
// strips and the settings panel. Every choice goes straight into the shared
// look selections, where the dress-up scene finds it.
//
// Files: make_up.cpp (build, touch dispatch, state report), make_up_panel.cpp
// (category pages and strips), make_up_paint.cpp (tools, strokes, snapshot,
// hand-over), make_up_layout.h (the layout tables).
//
// Members are non-owning pointers into the scene graph. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "app/screen.h"
#include "engine/scene/render_texture.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

class SettingPanel;

class makeUp : public ScreenLayer {
 public:
  static makeUp* create() { return createScreen<makeUp>(); }
  static engine::Scene* createScene() { return wrapScreen<makeUp>(); }
  bool init() override;
  bool onTouchBegan(engine::Touch& touch, engine::Event& event) override;
  void onTouchMoved(engine::Touch& touch, engine::Event& event) override;
  void onTouchEnded(engine::Touch& touch, engine::Event& event) override;
  void onKeyReleased(engine::KeyCode code, engine::Event& event) override;
  const char* typeName() const override { return "makeUp"; }
  void describeState(engine::JsonWriter& out) const override;

  // Touch call-back of every strip button: chooses the item on Ended.
  void buttonPressed(engine::Button* sender, engine::TouchEventType eventType);
  // Put every icon off one edge and slide the icons of page pageNo home.
  void MoveToNext();
  void MoveToPrev();
  // Draws the face as it looks now into the canvas and switches the overlay
  // of the tool in the hand to the colour chosen last.
  void TakePhoto();

  // The painting tool in the hand, as activeTool holds it.
  enum Tool : int { kNoTool = 0, kEyeShadowBrush = 2, kLipstick = 3, kBlushBrush = 4 };

  // A category of the tool layer (make_up_layout.h).
  struct Category;

  // Strip k, numbered 1 to 8.
  engine::ScrollView* itemStrip(int k) const { return itemStrips[static_cast<size_t>(k - 1)]; }

  // Members in the order the activity declares them.
  engine::Vec2 toolTouchPoint;
  engine::Sprite* background = nullptr;
  std::vector<engine::Vec2> iconHomes;
  SettingPanel* settingPanel = nullptr;
  engine::Sprite* sidePanel = nullptr;
  engine::Sprite* nextButton = nullptr;
  engine::RenderTexture* canvas = nullptr;
  engine::Sprite* lipsSecondLayer = nullptr;
  engine::Sprite* brushTip = nullptr;
  engine::Sprite* character = nullptr;
  engine::Sprite* eyeShadowSprite = nullptr;
  engine::Sprite* lipsSprite = nullptr;
  engine::Sprite* blushSprite = nullptr;
  engine::Sprite* eyelashSprite = nullptr;
  engine::Sprite* eyeballSprite = nullptr;
  engine::Sprite* eyeWhiteSprite = nullptr;
  engine::Sprite* hairSprite = nullptr;
  engine::Sprite* earringSprite = nullptr;
  engine::Sprite* necklaceSprite = nullptr;
  engine::Sprite* blushBrush = nullptr;
  engine::Layer* toolLayer = nullptr;
  engine::Sprite* eyeColourIcon = nullptr;
  engine::Sprite* hairIcon = nullptr;
  engine::Sprite* eyelashIcon = nullptr;
  engine::Sprite* eyeShadowIcon = nullptr;
  engine::Sprite* eyeShadowBrushIcon = nullptr;
  engine::Sprite* blushIcon = nullptr;
  engine::Sprite* blushBrushIcon = nullptr;
  engine::Sprite* lipstickIcon = nullptr;
  engine::Sprite* necklaceIcon = nullptr;
  engine::Sprite* earringIcon = nullptr;
  engine::Sprite* arrowNext = nullptr;
  engine::Sprite* arrowPrev = nullptr;
  engine::Sprite* toolPanel = nullptr;
  engine::Sprite* lipstickTool = nullptr;
  engine::Sprite* eyeShadowBrush = nullptr;
  engine::Sprite* characterPhoto = nullptr;
  engine::Sprite* lipsPhoto = nullptr;
  engine::Sprite* eyeShadowPhoto = nullptr;
  engine::Sprite* blushPhoto = nullptr;
  std::array<engine::ScrollView*, 8> itemStrips{};
  int pageNo = 0;
  int activeTool = 0;

 private:
  // make_up.cpp
  void buildFace();
  void buildToolLayer();
  void buildStrips();
  void convertTouch(engine::Touch& touch, bool alsoToolLayer);
  // make_up_panel.cpp
  void openCategory(const Category& category);
  void parkStrips(float y);
  void showNextPage();
  void showPrevPage();
  void slideIconsOut(int page, bool toTheLeft);
  void slideHome(engine::Sprite* icon, size_t homeIndex);
  void addBurst(engine::Vec2 position);
  // make_up_paint.cpp
  void takeUpTool(int tool);
  void paintStroke(engine::Touch& touch);
  void putToolBack();
  void handOver();
};
