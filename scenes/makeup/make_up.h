// The make-up activity: eye colour, hair, lashes and jewellery are chosen
// from vertical strips of thumbnails; eye shadow, lipstick and blush are
// painted with the finger by uncovering a snapshot of the face.
//
// The scene layer holds the face, a window-sized canvas over the painted
// overlays, the tool layer with the category icons (four pages), the eight
// strips and the settings panel. Every choice goes straight into the shared
// look selections, where the dress-up scene finds it.
//
// A category is one row of kCategories (make_up_categories.cpp): its icons
// and page, its strip, what a choice does, and its painting tool if it has
// one. Files, each calling only those listed after it: make_up.cpp (build,
// touch dispatch, state report), make_up_panel.cpp (category pages and
// strips), make_up_paint.cpp (tools, strokes, snapshot), make_up_guide.cpp
// (the hint, the rewards, what is handed over), make_up_layout.h (the row
// types).
//
// A painted colour goes into the look selection when it is chosen, so the
// tool paints it; only a colour that reached the face stays there when the
// scene is left (`applied`), so the dress-up and the next visit show what
// was painted.
//
// Members are non-owning pointers into the scene graph. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/scene/render_texture.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "scenes/activity/activity.h"
#include "scenes/paint/erase_canvas.h"

class IdleHint;

class makeUp : public Activity {
 public:
  makeUp() : Activity(2) {}
  static makeUp* create() { return createScreen<makeUp>(); }
  static engine::Scene* createScene() { return wrapScreen<makeUp>(); }
  bool onTouchBegan(engine::Touch& touch, engine::Event& event) override;
  void onTouchMoved(engine::Touch& touch, engine::Event& event) override;
  void onTouchEnded(engine::Touch& touch, engine::Event& event) override;
  const char* typeName() const override { return "makeUp"; }
  void describeState(engine::JsonWriter& out) const override;
  void onExit() override;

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

  // Categories, each with its strip (numbered 1 to kCategoryCount).
  static constexpr int kCategoryCount = 8;

  // Strip k, numbered 1 to kCategoryCount.
  engine::ScrollView* itemStrip(int k) const { return itemStrips[static_cast<size_t>(k - 1)]; }

  // What the state report and the tests read.
  engine::Sprite* nextButton = nullptr;
  engine::Sprite* arrowNext = nullptr;
  // A tap on it (going down and up on it with no tool in the hand) wipes every painted colour off.
  engine::Sprite* cleanFaceButton = nullptr;
  engine::Sprite* lipstickIcon = nullptr;
  engine::Sprite* lipstickTool = nullptr;
  engine::Sprite* lipsSprite = nullptr;
  engine::RenderTexture* canvas = nullptr;
  // Under the canvas: the face as it looked when the colour in the hand was
  // first painted, with that colour laid over it whole. The canvas holds the
  // same face without the colour, so erasing it shows the colour over the
  // face and nothing else; both are kept from touch to touch.
  engine::RenderTexture* paintedFace = nullptr;
  int pageNo = 0;
  int activeTool = 0;

  // A category of the tool layer (make_up_layout.h), and all of them in the
  // order a touch on the tool layer tests them.
  struct Category;
  static const std::array<Category, kCategoryCount> kCategories;

 private:
  bool build() override;
  TallScreenRow tallScreen() override;
  std::vector<engine::Node*> leftOutOfShare() override;

  // The scene's nodes and the icons' home points.
  engine::Vec2 toolTouchPoint;
  engine::Sprite* background = nullptr;
  std::vector<engine::Vec2> iconHomes;
  engine::Sprite* sidePanel = nullptr;
  engine::Sprite* lipsSecondLayer = nullptr;
  engine::Sprite* brushTip = nullptr;
  engine::Sprite* character = nullptr;
  engine::Sprite* eyeShadowSprite = nullptr;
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
  engine::Sprite* necklaceIcon = nullptr;
  engine::Sprite* earringIcon = nullptr;
  engine::Sprite* arrowPrev = nullptr;
  engine::Sprite* toolPanel = nullptr;
  engine::Sprite* eyeShadowBrush = nullptr;
  engine::Sprite* characterPhoto = nullptr;
  engine::Sprite* lipsPhoto = nullptr;
  engine::Sprite* eyeShadowPhoto = nullptr;
  engine::Sprite* blushPhoto = nullptr;
  std::array<engine::ScrollView*, kCategoryCount> itemStrips{};
  // Erases the canvas under the painting tools' tips.
  paint::EraseCanvas eraser;
  IdleHint* hint = nullptr;

  // Progress of this visit, one entry per row of kCategories: a choice made
  // (items) or the area painted all over (colours); for colours also the
  // colour on the face, the colour last painted all over, and the spots of
  // the area painted in its colour (bit i: spots[i]).
  std::array<bool, kCategoryCount> done{};
  std::array<int32_t, kCategoryCount> applied{};
  std::array<int32_t, kCategoryCount> paintedAllOver{};
  std::array<uint32_t, kCategoryCount> spotsPainted{};
  // The tool and colour the canvas and paintedFace are set up for (none yet: both are empty).
  int layerTool = kNoTool;
  int32_t layerColour = 0;
  bool cleanFacePressed = false;  // the touch in progress went down on the cotton pad
  bool celebrated = false;

  // make_up.cpp
  bool buildFace();
  void buildToolLayer();
  bool toolLayerComplete() const;
  bool buildStrips();
  void placeAtEdges();
  engine::Vec2 stripShownAt(const Category& category) const;
  void convertTouch(engine::Touch& touch, bool alsoToolLayer);
  // make_up_panel.cpp
  void openCategory(const Category& category);
  void parkStrips(float y);
  void holdThumbnails(int shownStrip);
  void holdThumbnails(const Category& category, bool shown);
  void showNextPage();
  void showPrevPage();
  void slideIconsOut(int page, bool toTheLeft);
  void slideHome(engine::Sprite* icon, size_t homeIndex);
  void parkIconsAndSlideHome(bool offTheRight);
  void addBurst(engine::Vec2 position);
  void takeOff(const Category& category);
  // make_up_paint.cpp
  void takeUpTool(const Category& category);
  void paintStroke(engine::Touch& touch);
  void putToolBack();
  void cleanFace();
  void wipeColours(const Category* only);
  static engine::Rect paintedPart(const makeUp& scene);
  void handOver();
  // make_up_guide.cpp
  void startGuide();
  void showChoiceOnTool(const Category& category, int chosen);
  void choiceMade(const Category& category, engine::Vec2 burstAt);
  void colourApplied(const Category& category, int colour);
  void colourWiped(const Category& category);
  void markSpots(const Category& category, engine::Vec2 stamp);
  void checkAreaPainted(const Category& category);
  void progressMade(const Category& category, engine::Vec2 at, bool small);
  bool pageDone(int page) const;
  engine::Node* nextUseful() const;
  void aimHint();
  void keepOnlyWhatWasApplied();
};
