// The spa's build: every object of the scene in drawing order, the water
// drops' idle animation and the tall-screen adjustments; the eye blink and
// the face copy that the foam and mask treatments erase.
#include "scenes/spa/spa.h"

#include <type_traits>

#include "app/fit_scale.h"
#include "app/navigation.h"
#include "app/tall_screen.h"
#include "app/game_state.h"
#include "engine/actions/action.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/particles/particle_node.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/director.h"
#include "scenes/menus/setting_panel.h"

using namespace engine;

namespace {

enum class Kind { Picture, Layer, Particles, Canvas };
enum class Parent { Scene, Tools };
// How a row's position is read: multiplied by (fx, fy), as it is, the
// window's centre, another object's position, or a list of points.
enum class At { Fit, Unscaled, WinCentre, FitPlusTallRaise, SameAs, FitList, UnscaledList };
// How a row's scale is read: (sx fx, sy fy), (fx, fx), s times avg on both axes, none.
enum class Scaled { Fit, FitXBoth, Avg, None };

enum Flag : unsigned {
  kHidden = 1,
  kMirror126 = 2,  // elements 1, 2 and 6 mirrored horizontally
  kAnchor = 4,
  kOpacity0 = 8,
  kBlack = 16,
  kErase = 32,
  kTallPicture = 64,  // "spa_pannel1.png" on tall screens
};

using Store = void (*)(Spa&, int, Node*);
using Locate = Vec2 (*)(const Spa&, int);

template <auto M>
void one(Spa& s, int, Node* n) {
  using T = std::remove_reference_t<decltype(s.*M)>;
  s.*M = static_cast<T>(n);
}
template <auto M>
void each(Spa& s, int i, Node* n) {
  (s.*M)[i] = static_cast<Sprite*>(n);
}

Vec2 ofCharacter(const Spa& s, int) { return s.character->position(); }
Vec2 ofBrowHair(const Spa& s, int i) { return s.browHair[i]->position(); }

// List A: the stray eyebrow hairs; B: pimples (both times fx, fy); C: water
// drops; D: cover spots (both unscaled). Element 0 is unused.
const Vec2 kBrowHairs[7] = {{}, {312.19f, 690}, {280.29f, 690}, {425.01f, 690}, {504.87f, 690}, {465.97f, 690}, {248.33f, 695}};
const Vec2 kPimples[11] = {{},         {312, 710}, {450, 710}, {384, 690}, {384, 400}, {320, 520},
                           {420, 545}, {470, 550}, {310, 565}, {450, 440}, {275, 550}};
const Vec2 kWaterDrops[11] = {{},
                              {324.1f, 732.64f},
                              {404.96f, 740.62f},
                              {369.02f, 659.76f},
                              {284.16f, 556.93f},
                              {333.08f, 568.91f},
                              {436.91f, 555.93f},
                              {483.84f, 563.92f},
                              {419.94f, 501.02f},
                              {490.82f, 706.68f},
                              {393.98f, 597.86f}};
const Vec2 kCoverSpots[31] = {
    {},
    {376.01f, 470.07f}, {427.93f, 486.04f}, {468.86f, 513},     {495.82f, 559.92f}, {505.8f, 595.86f},
    {339.07f, 490.04f}, {303.13f, 517.99f}, {282.17f, 550.94f}, {272.18f, 589.87f}, {333.08f, 553.93f},
    {378.01f, 575.89f}, {383, 622.82f},     {388.99f, 673.73f}, {436.91f, 708.68f}, {476.85f, 702.69f},
    {482.84f, 707.68f}, {354.05f, 696.7f},  {318.11f, 701.69f}, {289.15f, 700.69f}, {316.11f, 735.63f},
    {368.03f, 750.61f}, {419.94f, 748.61f}, {442.9f, 570.9f},   {333.08f, 567.91f}, {485.83f, 582.88f},
    {416.95f, 536.96f}, {368.03f, 651.77f}, {394.98f, 729.64f}, {330.09f, 538.96f}, {470.86f, 555.93f}};

struct Row {
  int no;
  const char* member;
  Kind kind;
  const char* file;
  Parent parent;
  int z;
  At at;
  Vec2 pos;
  Scaled scaled;
  Vec2 scale;
  unsigned flags;
  Store store;
  Vec2 anchor = {0.5f, 0.5f};
  int count = 0;  // arrays: elements 1..count
  const Vec2* list = nullptr;
  Locate sameAs = nullptr;
};

using P = Parent;
constexpr Kind Pic = Kind::Picture;
constexpr Parent S = Parent::Scene, T = Parent::Tools;

// The scene in drawing order: siblings of equal z draw in the order they are added.
const Row kRows[] = {
    {1, "background", Pic, "Spa_bg.png", S, 0, At::WinCentre, {}, Scaled::Fit, {1, 1}, 0, one<&Spa::background>},
    {2, "character", Pic, "spa_character.png", S, 0, At::Fit, {370, 480}, Scaled::Fit, {1, 1}, 0, one<&Spa::character>},
    {3, "characterPhoto", Pic, "spa_character.png", S, 0, At::SameAs, {}, Scaled::Fit, {1, 1}, kHidden,
     one<&Spa::characterPhoto>, {0.5f, 0.5f}, 0, nullptr, ofCharacter},
    {4, "eyesClosed", Pic, "biyan_mask.png", S, 3, At::Fit, {380, 645}, Scaled::Fit, {1, 1}, kHidden, one<&Spa::eyesClosed>},
    {5, "hairTowel", Pic, "hair_towel.png", S, 50, At::Fit, {375, 720}, Scaled::Fit, {1, 1}, 0, one<&Spa::hairTowel>},
    {6, "toolPanel", Pic, "spa_pannel.png", S, 10, At::Fit, {384, 512}, Scaled::Fit, {1, 1}, kTallPicture,
     one<&Spa::toolPanel>},
    {7, "browHair", Pic, "brow1_mask.png", S, 5, At::FitList, {}, Scaled::FitXBoth, {1, 1}, kMirror126,
     each<&Spa::browHair>, {0.5f, 0.5f}, 6, kBrowHairs},
    {8, "browHairPhoto", Pic, "brow1_mask.png", S, 2, At::SameAs, {}, Scaled::FitXBoth, {1, 1}, kHidden | kMirror126,
     each<&Spa::browHairPhoto>, {0.5f, 0.5f}, 6, nullptr, ofBrowHair},
    {9, "toolLayer", Kind::Layer, nullptr, S, 100, At::Unscaled, {0, 0}, Scaled::None, {}, 0, one<&Spa::toolLayer>},
    {10, "arrowNext", Pic, "arrow_up_copy.png", T, 10, At::Fit, {738, 240}, Scaled::Fit, {1, 1}, kAnchor,
     one<&Spa::arrowNext>, {0.7f, 0.5f}},
    {11, "arrowPrev", Pic, "arrow_up.png", T, 10, At::Fit, {30, 240}, Scaled::Fit, {1, 1}, kAnchor,
     one<&Spa::arrowPrev>, {0.28f, 0.5f}},
    {12, "bottle1", Pic, "bottle1_mask.png", T, 10, At::Fit, {250, 172}, Scaled::Fit, {0.9f, 0.9f}, 0, one<&Spa::bottle1>},
    {13, "sponge", Pic, "spone1_mask.png", T, 10, At::Fit, {242, 230}, Scaled::Fit, {0.9f, 0.9f}, 0, one<&Spa::sponge>},
    {14, "showerHead", Pic, "shower1_mask.png", T, 10, At::Fit, {550, 150}, Scaled::Fit, {0.9f, 0.9f}, 0,
     one<&Spa::showerHead>},
    {15, "towel", Pic, "spa_towel_panel.png", T, 10, At::Fit, {230, 146}, Scaled::Fit, {0.8f, 0.8f}, 0, one<&Spa::towel>},
    {16, "bottle2", Pic, "bottle2_mask.png", T, 10, At::Fit, {497, 190}, Scaled::Fit, {1, 1}, 0, one<&Spa::bottle2>},
    {17, "brush2", Pic, "Brush2_mask.png", T, 10, At::Fit, {544, 200}, Scaled::Fit, {1, 1}, 0, one<&Spa::brush2>},
    {18, "bottle10", Pic, "bottle10_mask.png", T, 10, At::Fit, {106.549599f, 190}, Scaled::Fit, {1, 1}, 0,
     one<&Spa::bottle10>},
    {19, "brush1", Pic, "Brush1_mask.png", T, 10, At::Fit, {139.508652f, 200}, Scaled::Fit, {1, 1}, 0, one<&Spa::brush1>},
    {20, "tweezersThumb", Pic, "browclipper3_thumb.png", T, 10, At::Fit, {330, 150}, Scaled::Fit, {1, 1}, kAnchor,
     one<&Spa::tweezersThumb>, {0.8f, 0.5f}},
    {21, "tweezers", Pic, "browclipper_3_mask.png", S, 120, At::Fit, {300, 180}, Scaled::Fit, {1, 1}, kHidden | kAnchor,
     one<&Spa::tweezers>, {0.8f, 0.5f}},
    {22, "pimpleToolThumb", Pic, "spa_pimpletool_thumb.png", T, 10, At::Fit, {540, 130}, Scaled::Fit, {1, 1}, 0,
     one<&Spa::pimpleToolThumb>},
    {23, "pimpleTool", Pic, "spa_pimpletool.png", T, 10, At::Fit, {496871232, 170}, Scaled::Fit, {1, 1}, kAnchor,
     one<&Spa::pimpleTool>, {0.5f, 0.1f}},
    {24, "plate", Pic, "spa_plate.png", T, 10, At::Fit, {181, 180}, Scaled::Fit, {1, 1}, 0, one<&Spa::plate>},
    {25, "plateTop", Pic, "spa_plate_top.png", T, 50, At::Fit, {181, 180}, Scaled::Fit, {1, 1}, 0, one<&Spa::plateTop>},
    {26, "cucumber1", Pic, "spa_panel_cuke.png", T, 10, At::Fit, {231, 200}, Scaled::Fit, {1, 1}, 0, one<&Spa::cucumber1>},
    {27, "cucumber2", Pic, "spa_panel_cuke.png", T, 10, At::Fit, {331, 200}, Scaled::Fit, {1, 1}, 0, one<&Spa::cucumber2>},
    {28, "steamerThumb", Pic, "stream_thumb.png", T, 10, At::Fit, {413, 210}, Scaled::Fit, {1, 1}, 0,
     one<&Spa::steamerThumb>},
    {29, "steamer", Pic, "spa_steam.png", T, 50, At::Fit, {4109883, 200}, Scaled::Fit, {1, 1}, 0, one<&Spa::steamer>},
    {30, "steam", Kind::Particles, "steam.plist", T, 51, At::Fit, {450, 220}, Scaled::Avg, {0.4f, 0.4f}, kHidden,
     one<&Spa::steam>},
    {31, "dust", Pic, "spa_dust.png", S, 5, At::Fit, {384, 640}, Scaled::Fit, {1, 1}, 0, one<&Spa::dust>},
    {32, "dust2a", Pic, "spa_dust2.png", S, 5, At::Fit, {400, 610}, Scaled::Fit, {1, 1}, 0, one<&Spa::dust2a>},
    {33, "dust2b", Pic, "spa_dust2.png", S, -10, At::Fit, {372, 610}, Scaled::Fit, {1, 1}, 0, one<&Spa::dust2b>},
    {34, "pimple", Pic, "spa_pimple.png", S, 5, At::FitList, {}, Scaled::Fit, {1, 1}, 0, each<&Spa::pimple>,
     {0.5f, 0.5f}, 10, kPimples},
    // Shown until Reset hides it at the end of the build.
    {35, "soapFoam", Pic, "sop_mask.png", S, 10, At::Unscaled, {380, 610}, Scaled::Fit, {1, 1}, 0, one<&Spa::soapFoam>},
    {36, "faceMask1", Pic, "mask1.png", S, 10, At::Unscaled, {380, 610}, Scaled::Fit, {1, 1}, kHidden, one<&Spa::faceMask1>},
    {37, "faceMask2", Pic, "mask2.png", S, 0, At::Unscaled, {380, 610}, Scaled::Fit, {1, 1}, kHidden, one<&Spa::faceMask2>},
    {38, "waterDrop", Pic, "spa_water.png", S, 2, At::UnscaledList, {}, Scaled::Avg, {1, 1}, kOpacity0,
     each<&Spa::waterDrop>, {0.5f, 0.5f}, 10, kWaterDrops},
    {39, "brushTip", Pic, "Brush_100.png", S, -1000, At::Fit, {-100, -100}, Scaled::Avg, {1, 1}, kErase,
     one<&Spa::brushTip>},
    {40, "canvas", Kind::Canvas, nullptr, S, 0, At::WinCentre, {}, Scaled::None, {}, 0, one<&Spa::canvas>},
    {41, "showerSpray", Kind::Particles, "shower2.plist", S, 20, At::Unscaled, {100, 100}, Scaled::Fit, {1.5f, 1.5f},
     kHidden, one<&Spa::showerSpray>},
    {42, "secondBrushTip", Pic, "Brush_100.png", S, -200, At::Fit, {600, -350}, Scaled::Avg, {1, 1}, 0,
     one<&Spa::secondBrushTip>},
    {43, "coverSpot", Pic, "Brush_100.png", S, 100, At::UnscaledList, {}, Scaled::Fit, {0.4f, 0.4f}, kBlack | kHidden,
     each<&Spa::coverSpot>, {0.5f, 0.5f}, 30, kCoverSpots},
    {44, "nextButton", Pic, "Setting_Next.png", S, 20, At::FitPlusTallRaise, {713.97f, 950}, Scaled::Fit, {1, 1}, 0,
     one<&Spa::nextButton>},
};

// The row after which the water drops start their idle animation.
constexpr int kLastDropRow = 38;
constexpr uint8_t kDimArrow = 150;

// Tall screens: the layer squashed, the backdrop stretched, the tools lowered.
constexpr Vec2 kTallToolLayerAt{0, -120};

// The blink: eyes shut for 0.2 s in every 3.2 s.
constexpr float kBlinkShut = 0.2f, kBlinkOpen = 3.0f;

Node* makeObject(const Row& row, int index) {
  Size win = Director::current()->winSize();
  Node* node = nullptr;
  switch (row.kind) {
    case Kind::Picture: {
      const char* file = (row.flags & kTallPicture) && isIphone5 ? "spa_pannel1.png" : row.file;
      node = Sprite::create(file);
      break;
    }
    case Kind::Layer: node = Layer::create(); break;
    case Kind::Particles: node = ParticleSystemNode::create(row.file); break;
    case Kind::Canvas: node = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height)); break;
  }
  if (!node) return nullptr;
  node->setName(row.count ? numberedName(row.member, index) : row.member);
  node->setTag(0);
  return node;
}

}  // namespace

Spa::~Spa() = default;

void Spa::buildObjects() {
  const float fx = fitScaleX(), fy = fitScaleY(), avg = (fx + fy) / 2;
  Size win = Director::current()->winSize();
  for (const Row& row : kRows) {
    for (int i = row.count ? 1 : 0; i <= row.count; ++i) {
      Node* node = makeObject(row, i);
      if (!node) continue;
      Vec2 p = row.list ? row.list[i] : row.pos;
      switch (row.at) {
        case At::Fit:
        case At::FitList: p = {p.x * fx, p.y * fy}; break;
        case At::Unscaled:
        case At::UnscaledList: break;
        case At::WinCentre: p = {win.width / 2, win.height / 2}; break;
        case At::FitPlusTallRaise: p = {p.x * fx, p.y * fy + static_cast<float>(Isiphone5POS)}; break;
        case At::SameAs: p = row.sameAs(*this, i); break;
      }
      node->setPosition(p);
      switch (row.scaled) {
        case Scaled::Fit: node->setScale(row.scale.x * fx, row.scale.y * fy); break;
        case Scaled::FitXBoth: node->setScale(fx, fx); break;
        case Scaled::Avg: node->setScale(row.scale.x * avg); break;
        case Scaled::None: break;
      }
      if (row.flags & kAnchor) node->setAnchor(row.anchor);
      if (row.flags & kHidden) node->setVisible(false);
      if (row.flags & kOpacity0) node->setOpacity(0);
      if (row.flags & kBlack) node->setColor({0, 0, 0});
      if (row.flags & kErase) node->setBlendFunc(blend::kErase);
      if ((row.flags & kMirror126) && (i == 1 || i == 2 || i == 6)) static_cast<Sprite*>(node)->setFlippedX(true);
      if (row.parent == T) panelScale[node] = {node->scaleX(), node->scaleY()};
      Node* parent = row.parent == S ? static_cast<Node*>(this) : toolLayer;
      if (parent) parent->addChild(node, row.z);
      row.store(*this, i, node);
    }
    if (row.no == kLastDropRow) startWaterDrops();
  }
  eraser.attach(canvas);
}

void Spa::startWaterDrops() {
  for (int i = 1; i <= 10; ++i) {
    Sprite* drop = waterDrop[i];
    if (!drop) continue;
    Vec2 at = drop->position();
    uint32_t r = engine::random().next();
    float d = 0.2f * static_cast<float>((r % 20) / 2);
    drop->runAction(repeatForever(sequence(moveTo(d, {at.x, at.y - 10}), scaleTo(0.3f, 0.0f),
                                           moveTo(0.01f, {at.x, at.y + 10}), scaleTo(0.3f, 1.0f))));
  }
}

void Spa::adjustForTallScreen() {
  setScaleY(kTallLayerScaleY);
  if (background) background->setScaleY(kTallBackgroundScale);
  if (toolLayer) toolLayer->setPosition(kTallToolLayerAt);
}

bool Spa::init() {
  if (!ScreenLayer::init()) return false;
  Currant_Level = 1;
  activePage = 1;
  stepNo = 1;
  settingPanel = SettingPanel::create();
  if (settingPanel) addChild(settingPanel, 100);
  buildObjects();
  if (arrowPrev) arrowPrev->setOpacity(kDimArrow);
  next_item();
  if (isIphone5) adjustForTallScreen();
  Reset();
  EyeBlink();
  registerListeners();
  return true;
}

void Spa::onKeyReleased(KeyCode code, Event&) {
  if (code != KeyCode::Back) return;
  stopAllSounds();
  playSound("btn_click.mp3");
  goTo(Destination::Selection);
}

void Spa::EyeBlink() {
  GAME_LOG("Call EyeBlink");
  if (!eyesClosed || eyesClosed->runningActionCount() > 0) return;
  eyesClosed->runAction(repeatForever(sequence(show(), delay(kBlinkShut), hide(), delay(kBlinkOpen))));
}

void Spa::StopeEneyBlink() {
  if (!eyesClosed) return;
  eyesClosed->stopAllActions();
  eyesClosed->setVisible(true);
  GAME_LOG("Call EyeClose");
}

void Spa::photo_init() {
  // A new drag counts from unmarked spots, even where the shower's marks stayed.
  clearProgress();
  if (!canvas) return;
  canvas->setZ(1);
  // The face copy that page 3 keeps from page 2 carries the finished mask:
  // covering it again would wipe the mask with one short stroke, so the
  // brush erases the old mask only where it passes.
  if (!canvasKeptFromLastPage) {
    canvas->begin();
    if (characterPhoto) {
      characterPhoto->setVisible(true);
      canvas->drawNode(characterPhoto);
    }
    for (int i = 1; i <= 6; ++i) {
      if (browHair[i] && browHair[i]->tag() != 1 && browHairPhoto[i]) {
        browHairPhoto[i]->setVisible(true);
        canvas->drawNode(browHairPhoto[i]);
      }
    }
    canvas->end();
    eraser.copiedUnder(characterPhoto, soapFoam);
    canvasHoldsFaceCopy = true;
  }
  Sprite* layer = activeTool == kSponge ? soapFoam : activeTool == kBrush2 ? faceMask1 : activeTool == kBrush1 ? faceMask2 : nullptr;
  if (layer) {
    layer->setVisible(true);
    layer->setBlendFunc(blend::kMask);
  }
  for (int i = 1; i <= 6; ++i)
    if (browHairPhoto[i]) browHairPhoto[i]->setVisible(false);
  if (characterPhoto) characterPhoto->setVisible(false);
}

void Spa::playingSound() { isEffectPlaying = 0; }

void Spa::describeState(JsonWriter& out) const {
  ScreenLayer::describeState(out);
  out.key("strokePoint").beginArray().value(strokePoint.x).value(strokePoint.y).endArray();
  out.key("lastStrokePoint").beginArray().value(lastStrokePoint.x).value(lastStrokePoint.y).endArray();
  out.field("effectId", effectId).field("stepNo", stepNo).field("activeTool", activeTool);
  out.field("strokeCount", strokeCount).field("isEffectPlaying", isEffectPlaying);
  out.field("pimpleToolPicks", pimpleToolPicks).field("browHairCounter", browHairCounter);
  out.field("pimpleCounter", pimpleCounter).field("slice1Eye", slice1Eye).field("slice2Eye", slice2Eye);
  out.field("activePage", activePage);
  if (settingPanel) settingPanel->describeState(out);
  const EraseCanvas::Stats& s = eraser.stats();
  out.key("maskDraws").beginObject().field("whole", static_cast<double>(s.whole));
  out.field("clipped", static_cast<double>(s.clipped)).field("skipped", static_cast<double>(s.skipped)).endObject();
}
