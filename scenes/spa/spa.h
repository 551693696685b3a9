// The spa activity: five pages of tools that clean and treat the girl's face.
// The face is copied into an off-screen canvas that the sponge and the
// brushes erase along the finger, so the foam or mask layer drawn into the
// erased parts shows; the other tools move pictures and fade them by opacity.
#pragma once

#include <unordered_map>

#include "app/screen.h"
#include "scenes/spa/spa_canvas.h"

class SettingPanel;

namespace engine {
class ParticleSystemNode;
class RenderTexture;
}  // namespace engine

class Spa : public ScreenLayer {
 public:
  static Spa* create() { return createScreen<Spa>(); }
  static engine::Scene* createScene() { return wrapScreen<Spa>(); }
  ~Spa() override;
  bool init() override;
  bool onTouchBegan(engine::Touch& touch, engine::Event& event) override;
  void onTouchMoved(engine::Touch& touch, engine::Event& event) override;
  void onTouchEnded(engine::Touch& touch, engine::Event& event) override;
  void onKeyReleased(engine::KeyCode code, engine::Event& event) override;
  const char* typeName() const override { return "Spa"; }
  void describeState(engine::JsonWriter& out) const override;

  // Pages (spa_pages.cpp).
  void next_item();
  void prev_item();
  void Reset();
  void Tap_prevLevel();
  // Eyes and canvas (spa.cpp).
  void EyeBlink();
  void StopeEneyBlink();
  void photo_init();
  void playingSound();
  // A slice blown off an eye grows back on the plate (spa_touch.cpp).
  void useCumcumbar();
  void useCumcumbar2();

  // The tool held in the current touch, as activeTool holds it. There is no tool 6.
  enum Tool : int {
    kNoTool = 0,
    kSponge = 1,
    kShowerHead = 2,
    kTowel = 3,
    kBrush2 = 4,
    kBrush1 = 5,
    kTweezers = 7,
    kPimpleTool = 8,
    kSlice1 = 9,
    kSlice2 = 10,
    kSteamer = 11,
  };

  // --- numbers and flags
  engine::Vec2 strokePoint;
  engine::Vec2 lastStrokePoint;
  unsigned effectId = 0;
  int stepNo = 0;
  int activeTool = 0;
  int strokeCount = 0;
  int isEffectPlaying = 0;
  int pimpleToolPicks = 0;
  int browHairCounter = 0;
  int pimpleCounter = 0;
  int slice1Eye = 0;
  int slice2Eye = 0;
  int activePage = 0;

  // --- scene objects (owned by the scene graph); arrays are used from index 1
  SettingPanel* settingPanel = nullptr;
  engine::Sprite* background = nullptr;
  engine::Sprite* character = nullptr;
  engine::Sprite* characterPhoto = nullptr;
  engine::Sprite* eyesClosed = nullptr;
  engine::Sprite* hairTowel = nullptr;
  engine::Sprite* toolPanel = nullptr;
  engine::Sprite* browHair[7] = {};
  engine::Sprite* browHairPhoto[7] = {};
  engine::Layer* toolLayer = nullptr;
  engine::Sprite* arrowNext = nullptr;
  engine::Sprite* arrowPrev = nullptr;
  engine::Sprite* bottle1 = nullptr;
  engine::Sprite* sponge = nullptr;
  engine::Sprite* showerHead = nullptr;
  engine::Sprite* towel = nullptr;
  engine::Sprite* bottle2 = nullptr;
  engine::Sprite* brush2 = nullptr;
  engine::Sprite* bottle10 = nullptr;
  engine::Sprite* brush1 = nullptr;
  engine::Sprite* tweezersThumb = nullptr;
  engine::Sprite* pimpleToolThumb = nullptr;
  engine::Sprite* plate = nullptr;
  engine::Sprite* plateTop = nullptr;
  engine::Sprite* cucumber1 = nullptr;
  engine::Sprite* cucumber2 = nullptr;
  engine::Sprite* steamerThumb = nullptr;
  engine::Sprite* tweezers = nullptr;
  engine::Sprite* pimpleTool = nullptr;
  engine::Sprite* steamer = nullptr;
  engine::ParticleSystemNode* steam = nullptr;
  engine::Sprite* dust = nullptr;
  engine::Sprite* dust2a = nullptr;
  engine::Sprite* dust2b = nullptr;
  engine::Sprite* pimple[11] = {};
  engine::Sprite* soapFoam = nullptr;
  engine::Sprite* faceMask1 = nullptr;
  engine::Sprite* faceMask2 = nullptr;
  engine::Sprite* waterDrop[11] = {};
  engine::Sprite* brushTip = nullptr;
  engine::Sprite* secondBrushTip = nullptr;
  engine::Sprite* coverSpot[31] = {};
  engine::RenderTexture* canvas = nullptr;
  engine::ParticleSystemNode* showerSpray = nullptr;
  engine::Sprite* nextButton = nullptr;

  // Draws the erase stamps and mask layers into `canvas` (spa_canvas.h).
  EraseCanvas eraser;
  // The canvas holds a face copy since it was last cleared; page 3 keeps
  // page 2's, which photo_init must then not cover again.
  bool canvasHoldsFaceCopy = false;
  bool canvasKeptFromLastPage = false;

 private:
  // Each tool-layer picture's scale as built: a pick-up pulse ends there.
  std::unordered_map<const engine::Node*, engine::Vec2> panelScale;

 public:

 private:
  void buildObjects();
  void startWaterDrops();
  void adjustForTallScreen();

  // Page changes (spa_pages.cpp).
  bool tapNextButton();
  bool tapArrowNext(engine::Vec2 toolPoint);
  bool tapArrowPrev(engine::Vec2 toolPoint);
  void slidePageOut(float toX);
  void openPage(float startX);

  // Pick-up (spa_touch.cpp).
  void pickUpTool(engine::Vec2 toolPoint);
  void pulse(engine::Node* node, float k);
  void clearCanvas();

  // Moves (spa_sponge_shower_towel_brushes.cpp, spa_tweezers_pimples_cucumbers_steamer.cpp).
  void moveSponge(engine::Vec2 toolPoint);
  void moveShower(engine::Vec2 toolPoint);
  void moveTowel(engine::Vec2 toolPoint);
  void moveBrush(engine::Sprite* brush, engine::Sprite* mask, engine::Vec2 toolPoint, bool scanFirst);
  void moveTweezers(engine::Vec2 toolPoint);
  void movePimpleTool(engine::Vec2 toolPoint);
  void moveSlice(int slice, engine::Vec2 toolPoint);
  void moveSteamer(engine::Vec2 toolPoint);
  void blowSliceOff(int slice, engine::Vec2 restPoint);

  enum class MaskDraw { PerDab, Once };
  void brushStroke(engine::Vec2 offset, engine::Sprite* mask, MaskDraw when, bool flush);
  // Marks the spots under brushTip; calls `onSpot` for each newly covered one.
  template <class F>
  void scanCoverSpots(const char* logFormat, F onSpot);
  void treatmentSound(engine::Node* sensor, engine::Node* face, const char* file);
  void completionBurst(bool addNow = true);
  void clearProgress();
  void setDropOpacity(int opacity);
  void releaseTool();
};
