// The spa activity: five pages of tools that clean and treat the girl's face.
// The face is copied into an off-screen canvas that the sponge and the
// brushes erase along the finger (scenes/paint), so the foam or mask layer
// drawn into the erased parts shows; the other tools move pictures and fade
// them by opacity. The settings panel, the back key and the tall-screen
// squash come from the activity kit.
//
// Each tool is one row of spa_tools.h, kept with its functions in the file of
// its group (tools/: cleansing, masks, blemishes, eye_care); those groups see the
// spa's insides as friends. Each file calls only files after it here:
//   spa.cpp (build), spa_touch.cpp -> spa_pages.cpp -> spa_tools.cpp -> the group files
//   -> spa_guide.cpp (each page's steps, the hint, rewards, the smile)
//   -> spa_treatment.cpp (the face, what every tool shares)
//
// The face: the girl, her eyelids, smile, stray hairs and dirt lie under the
// canvas, and the face copy carries the hairs and dirt, so a layer the tools
// paint covers them; the layers' eye and mouth holes show the live eyes and
// mouth.
#pragma once

#include <functional>
#include <unordered_map>

#include "scenes/activity/activity.h"
#include "scenes/paint/erase_canvas.h"

namespace engine {
class ParticleSystemNode;
class RenderTexture;
}  // namespace engine

class IdleHint;

class Spa : public Activity {
 public:
  Spa() : Activity(1) {}
  static Spa* create() { return createScreen<Spa>(); }
  static engine::Scene* createScene() { return wrapScreen<Spa>(); }
  ~Spa() override;
  bool onTouchBegan(engine::Touch& touch, engine::Event& event) override;
  void onTouchMoved(engine::Touch& touch, engine::Event& event) override;
  void onTouchEnded(engine::Touch& touch, engine::Event& event) override;
  const char* typeName() const override { return "Spa"; }
  // Leaving keeps unfinished work for the next visit (spa_work.cpp).
  void onExit() override;
  void describeState(engine::JsonWriter& out) const override;

  // Pages (spa_pages.cpp).
  void next_item();
  void prev_item();
  void Reset();
  void Tap_prevLevel();
  // Eyes and canvas (spa_treatment.cpp).
  void EyeBlink();
  void StopeEneyBlink();
  void photo_init();
  void playingSound();
  // A slice blown off an eye grows back on the plate (tools/eye_care.cpp).
  void useCumcumbar();
  void useCumcumbar2();

  // What a page asks of the child, in the order the hint points at it; a
  // page is done when all of its treatments are.
  enum class Treatment : unsigned {
    kFoam = 1u << 0,
    kRinse = 1u << 1,
    kDry = 1u << 2,
    kMask = 1u << 3,
    kHairs = 1u << 4,
    kPimples = 1u << 5,
    kSlices = 1u << 6,
    kSteam = 1u << 7,
  };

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

  // What the tests and benchmarks hold the spa by: the held tool, the sponge
  // that picks it up, the canvas with its eraser and the pictures it copies.
  int activeTool = 0;
  engine::Sprite* sponge = nullptr;
  engine::Sprite* characterPhoto = nullptr;
  engine::Sprite* soapFoam = nullptr;
  engine::RenderTexture* canvas = nullptr;
  // Draws the erase stamps and mask layers into `canvas`.
  paint::EraseCanvas eraser;

 private:
  friend struct SpaCleansing;
  friend struct SpaMasks;
  friend struct SpaBlemishes;
  friend struct SpaEyeCare;
  friend struct SpaGuide;

  // --- numbers and flags
  engine::Vec2 strokePoint;
  engine::Vec2 lastStrokePoint;
  unsigned effectId = 0;
  int stepNo = 0;
  int strokeCount = 0;
  int isEffectPlaying = 0;
  int pimpleToolPicks = 0;
  int browHairCounter = 0;
  int pimpleCounter = 0;
  int slice1Eye = 0;
  int slice2Eye = 0;
  int activePage = 0;
  // The canvas holds a face copy since it was last cleared (page 3 keeps
  // page 2's); photo_init then leaves it as painted.
  bool canvasHoldsFaceCopy = false;
  // The tool whose strokes the cover-spot marks count.
  int progressTool = kNoTool;

  // --- scene objects (owned by the scene graph); arrays are used from index 1
  engine::Sprite* background = nullptr;
  engine::Sprite* nextButton = nullptr;
  // The face and what the treatments change on it.
  engine::Sprite* character = nullptr;
  engine::Sprite* eyesClosed = nullptr;
  // Shown for a moment when a treatment is done; null while its picture is missing.
  engine::Sprite* smile = nullptr;
  engine::Sprite* hairTowel = nullptr;
  engine::Sprite* browHair[7] = {};
  engine::Sprite* browHairPhoto[7] = {};
  engine::Sprite* dust = nullptr;
  engine::Sprite* dust2a = nullptr;
  engine::Sprite* dust2b = nullptr;
  engine::Sprite* pimple[11] = {};
  engine::Sprite* faceMask1 = nullptr;
  engine::Sprite* faceMask2 = nullptr;
  engine::Sprite* waterDrop[11] = {};
  engine::Sprite* coverSpot[31] = {};
  // Invisible sensors: where a stamp or a tool's working point is.
  engine::Sprite* brushTip = nullptr;
  engine::Sprite* secondBrushTip = nullptr;
  // The tool panel: its layer and arrows, the pictures touched to pick a tool up, the props beside them.
  engine::Sprite* toolPanel = nullptr;
  engine::Layer* toolLayer = nullptr;
  engine::Sprite* arrowNext = nullptr;
  engine::Sprite* arrowPrev = nullptr;
  engine::Sprite* bottle1 = nullptr;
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
  // What a thumbnail stands for while it is held, and the sprays.
  engine::Sprite* tweezers = nullptr;
  engine::Sprite* pimpleTool = nullptr;
  engine::Sprite* steamer = nullptr;
  engine::ParticleSystemNode* steam = nullptr;
  engine::ParticleSystemNode* showerSpray = nullptr;

  // The hint at the next useful tool or arrow (spa_guide.cpp).
  IdleHint* hint = nullptr;
  unsigned treatmentsDone = 0;  // Treatment bits, this page since it opened
  int plucks = 0;               // brow hairs plucked, for the giggle on every other one

  // How much lower the tool layer sits than the layout (3:4 or 9:16) puts it.
  float panelDrop = 0;
  // A tool-layer point where the layout had it: the tools' working points on
  // the face were tuned from there, wherever the panel sits.
  engine::Vec2 laidOut(engine::Vec2 toolPoint) const { return {toolPoint.x, toolPoint.y - panelDrop}; }

  // Each tool-layer picture's scale as built: a pick-up pulse ends there.
  std::unordered_map<const engine::Node*, engine::Vec2> panelScale;

  // The build (spa.cpp).
  bool build() override;
  void placeAtBottomEdge();
  TallScreenRow tallScreen() override;
  void start() override;
  void startWaterDrops();
  void addSmile();
  std::vector<engine::Node*> leftOutOfShare() override;

  // Page changes (spa_pages.cpp).
  bool tapNextButton();
  // An arrow answers over a fingertip's area, except where a tool's panel
  // lies under the finger: that touch takes the tool.
  bool arrowAnswers(const engine::Sprite& arrow, engine::Vec2 toolPoint) const;
  bool tapArrowNext(engine::Vec2 toolPoint);
  bool tapArrowPrev(engine::Vec2 toolPoint);
  void slidePageOut(float toX);
  void openPage(float startX);

  // Picking up and putting back (spa_touch.cpp).
  void pickUpTool(engine::Vec2 toolPoint);
  void releaseTool();

  // Unfinished work kept across visits (spa_work.cpp).
  void keepWork() const;
  void restoreWork();
  // She went on to the make-up with the leave button: the next spa starts fresh.
  bool movedOn = false;

  // Guiding and rewarding (spa_guide.cpp).
  bool isDone(Treatment t) const;
  bool pageDone() const;
  // The tool the page needs next, or the arrow (the leave button on the last
  // page) once the page is done.
  engine::Node* nextUseful();
  void updateHint();
  // A treatment finished: the reward, the smile and `voice` (none: the
  // chime alone); a finished page invites the arrow, the last one celebrates.
  void treatmentDone(Treatment t, const char* voice = nullptr);
  void smileAWhile();
  void countPluck();

  // What every tool shares (spa_treatment.cpp).
  void pulse(engine::Node* node, float k);
  void clearCanvas();
  engine::Rect paintedPart() const;
  enum class MaskDraw { PerDab, Once };
  void brushStroke(engine::Vec2 offset, engine::Sprite* mask, MaskDraw when, bool flush);
  // Marks the spots under brushTip; calls `onSpot` for each newly covered one.
  void scanCoverSpots(const char* logFormat, const std::function<void()>& onSpot);
  void treatmentSound(engine::Node* sensor, engine::Node* face, const char* file);
  // Eyes shut while a tool that sprays the face is over it.
  bool shutsEyes(int tool) const;
  void openEyes();
  void clearProgress();
  void setDropOpacity(int opacity);
};
