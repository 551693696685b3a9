// The spa's build: every object of the scene in drawing order, the water
// drops' idle animation and the tall-screen row; what the driver sees of the
// spa.
#include "scenes/spa/spa.h"

#include <type_traits>

#include "app/build_table.h"
#include "app/fit_scale.h"
#include "engine/actions/action.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/particles/particle_node.h"
#include "engine/scene/director.h"
#include "engine/scene/render_texture.h"
#include "scenes/activity/guide.h"
#include "scenes/menus/setting_panel.h"

using namespace engine;

namespace {

// Hairs 1, 2 and 6 lie over the left eyebrow and are mirrored.
constexpr unsigned kElements1And2And6 = (1u << 1) | (1u << 2) | (1u << 6);

// List A: the stray eyebrow hairs; B: pimples (both times fx, fy); C: water
// drops; D: cover spots (both unscaled). Element 0 is unused.
const Vec2 kBrowHairs[7] = {
    {}, {312.19f, 690}, {280.29f, 690}, {425.01f, 690}, {504.87f, 690}, {465.97f, 690}, {248.33f, 695}};
// The index is the pimple's number everywhere: entry i places pimple[i], and isDone and
// paintedPart both walk the array from 1. Adding a spot means changing this list, the row's count
// of 10, the member array and the end of the range in paintedPart together.
const Vec2 kPimples[11] = {{},         {312, 710}, {450, 710}, {384, 690}, {384, 400}, {320, 520},
                           {420, 545}, {470, 550}, {310, 565}, {450, 440}, {275, 550}};
// Where each drop starts out. startWaterDrops reads the position back from the built node, not
// from this list, so a point changed here moves the whole animation with it.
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
// clang-format off
const Vec2 kCoverSpots[31] = {
    {},
    {376.01f, 470.07f}, {427.93f, 486.04f}, {468.86f, 513},     {495.82f, 559.92f}, {505.8f, 595.86f},
    {339.07f, 490.04f}, {303.13f, 517.99f}, {282.17f, 550.94f}, {272.18f, 589.87f}, {333.08f, 553.93f},
    {378.01f, 575.89f}, {383, 622.82f},     {388.99f, 673.73f}, {436.91f, 708.68f}, {476.85f, 702.69f},
    {482.84f, 707.68f}, {354.05f, 696.7f},  {318.11f, 701.69f}, {289.15f, 700.69f}, {316.11f, 735.63f},
    {368.03f, 750.61f}, {419.94f, 748.61f}, {442.9f, 570.9f},   {333.08f, 567.91f}, {485.83f, 582.88f},
    {416.95f, 536.96f}, {368.03f, 651.77f}, {394.98f, 729.64f}, {330.09f, 538.96f}, {470.86f, 555.93f}};
// clang-format on

constexpr uint8_t kDimArrow = 150;

// What lies on her face draws over the girl (z 0, after her) and under the
// canvas (z 1 while a tool paints it), which carries the same in its face copy.
constexpr int kOnFace = 0;
// The smile's centre is the lips' centre, from the middle of the girl's
// picture (its pixels, y up); it is optional until its picture is drawn.
constexpr const char* kSmilePicture = "spa_smile.png";
// Measured in the girl's picture, so it has to be measured again if that picture is redrawn or
// cropped. It counts from her node's position, which therefore has to be the middle of her
// picture.
constexpr Vec2 kLipsFromCentre{16, -6};

// The tool panel and its tools belong to the frame's bottom edge: they sit
// bottomDrop() lower than the layout puts them. On tall screens the 9:16
// layout has the tools 120 lower, and they sit 36 lower still so that they
// fill the middle of the taller panel rather than its top.
constexpr float kTallLayoutToolsLower = 120, kTallToolsCentred = 36;
// A node that follows the bottom edge. The table of these rows is static and shared by every Spa
// built, so a row holds a function that finds the node in a given Spa, never a pointer to one
// screen's node.
struct BottomEdgeRow {
  Node* (*node)(Spa&);
  // In layout units and positive downwards. It is applied only when isIphone5 is set; for the tool
  // layer it comes to 120 + 36 = 156.
  float tallLower;  // on tall screens, besides bottomDrop()
};

}  // namespace

// Deletes no nodes: the pointers to scene objects are borrowed from the scene graph, which owns
// them.
Spa::~Spa() = default;

// Builds the table first, because it fills the member pointers that the later steps use without a
// null check. A failed table or a missing hint returns false at once, before the first page is
// opened.
bool Spa::build() {
  activePage = 1;
  // The guide looks up a page's treatments by this number. At 0 it would get the empty row, which
  // asks for nothing and leaves the hint without a target.
  stepNo = 1;
  // Tool-layer rows sit on this parent.
  constexpr auto kTools = on<&Spa::toolLayer>;
  // The scene in drawing order: siblings of equal z draw in the order they are added.
  // clang-format off
  static const BuildRow<Spa> kRows[] = {
      {.name = "background", .file = "Spa_bg.png", .tallFile = "Spa_bg_tall.png", .place = {.share = {0.5f, 0.5f}},
       .keep = keep<&Spa::background>},
      {.name = "character", .file = "spa_character.png", .place = {.at = {370, 480}, .fit = true},
       .keep = keep<&Spa::character>},
      {.name = "characterPhoto", .file = "spa_character.png", .sameAs = placeOf<&Spa::character>, .hidden = true,
       .keep = keep<&Spa::characterPhoto>},
      {.name = "eyesClosed", .file = "biyan_mask.png", .z = kOnFace, .place = {.at = {380, 645}, .fit = true}, .hidden = true,
       .keep = keep<&Spa::eyesClosed>},
      {.name = "hairTowel", .file = "hair_towel.png", .z = 50, .place = {.at = {375, 720}, .fit = true},
       .keep = keep<&Spa::hairTowel>},
      {.name = "toolPanel", .file = "spa_pannel.png", .tallFile = "spa_pannel1.png", .z = 10,
       .place = {.at = {384, 512}, .fit = true}, .keep = keep<&Spa::toolPanel>},
      {.name = "browHair", .file = "brow1_mask.png", .z = kOnFace, .place = {.fit = true}, .list = kBrowHairs, .count = 6,
       .scaleBy = ScaleBy::FitXBoth, .mirrored = kElements1And2And6, .keep = keepEach<&Spa::browHair>},
      {.name = "browHairPhoto", .file = "brow1_mask.png", .z = 2, .sameAs = placeOfEach<&Spa::browHair>, .count = 6,
       .scaleBy = ScaleBy::FitXBoth, .hidden = true, .mirrored = kElements1And2And6,
       .keep = keepEach<&Spa::browHairPhoto>},
      {.name = "toolLayer", .kind = NodeKind::Layer, .z = 100, .scaleBy = ScaleBy::AsIs, .keep = keep<&Spa::toolLayer>},
      {.name = "arrowNext", .file = "arrow_up_copy.png", .parent = kTools, .z = 10,
       .place = {.at = {738, 240}, .fit = true}, .anchor = Vec2{0.7f, 0.5f}, .keep = keep<&Spa::arrowNext>},
      {.name = "arrowPrev", .file = "arrow_up.png", .parent = kTools, .z = 10, .place = {.at = {30, 240}, .fit = true},
       .anchor = Vec2{0.28f, 0.5f}, .keep = keep<&Spa::arrowPrev>},
      {.name = "bottle1", .file = "bottle1_mask.png", .parent = kTools, .z = 10,
       .place = {.at = {250, 172}, .fit = true}, .scale = {0.9f, 0.9f}, .keep = keep<&Spa::bottle1>},
      {.name = "sponge", .file = "spone1_mask.png", .parent = kTools, .z = 10, .place = {.at = {242, 230}, .fit = true},
       .scale = {0.9f, 0.9f}, .keep = keep<&Spa::sponge>},
      {.name = "showerHead", .file = "shower1_mask.png", .parent = kTools, .z = 10,
       .place = {.at = {550, 150}, .fit = true}, .scale = {0.9f, 0.9f}, .keep = keep<&Spa::showerHead>},
      {.name = "towel", .file = "spa_towel_panel.png", .parent = kTools, .z = 10,
       .place = {.at = {230, 146}, .fit = true}, .scale = {0.8f, 0.8f}, .keep = keep<&Spa::towel>},
      {.name = "bottle2", .file = "bottle2_mask.png", .parent = kTools, .z = 10,
       .place = {.at = {497, 190}, .fit = true}, .keep = keep<&Spa::bottle2>},
      {.name = "brush2", .file = "Brush2_mask.png", .parent = kTools, .z = 10, .place = {.at = {544, 200}, .fit = true},
       .keep = keep<&Spa::brush2>},
      {.name = "bottle10", .file = "bottle10_mask.png", .parent = kTools, .z = 10,
       .place = {.at = {106.549599f, 190}, .fit = true}, .keep = keep<&Spa::bottle10>},
      {.name = "brush1", .file = "Brush1_mask.png", .parent = kTools, .z = 10,
       .place = {.at = {139.508652f, 200}, .fit = true}, .keep = keep<&Spa::brush1>},
      {.name = "tweezersThumb", .file = "browclipper3_thumb.png", .parent = kTools, .z = 10,
       .place = {.at = {330, 150}, .fit = true}, .anchor = Vec2{0.8f, 0.5f}, .keep = keep<&Spa::tweezersThumb>},
      {.name = "tweezers", .file = "browclipper_3_mask.png", .z = 120, .place = {.at = {300, 180}, .fit = true},
       .anchor = Vec2{0.8f, 0.5f}, .hidden = true, .keep = keep<&Spa::tweezers>},
      {.name = "pimpleToolThumb", .file = "spa_pimpletool_thumb.png", .parent = kTools, .z = 10,
       .place = {.at = {540, 130}, .fit = true}, .keep = keep<&Spa::pimpleToolThumb>},
      {.name = "pimpleTool", .file = "spa_pimpletool.png", .parent = kTools, .z = 10,
       .place = {.at = {496871232, 170}, .fit = true}, .anchor = Vec2{0.5f, 0.1f}, .keep = keep<&Spa::pimpleTool>},
      {.name = "plate", .file = "spa_plate.png", .parent = kTools, .z = 10, .place = {.at = {181, 180}, .fit = true},
       .keep = keep<&Spa::plate>},
      {.name = "plateTop", .file = "spa_plate_top.png", .parent = kTools, .z = 50,
       .place = {.at = {181, 180}, .fit = true}, .keep = keep<&Spa::plateTop>},
      {.name = "cucumber1", .file = "spa_panel_cuke.png", .parent = kTools, .z = 10,
       .place = {.at = {231, 200}, .fit = true}, .keep = keep<&Spa::cucumber1>},
      {.name = "cucumber2", .file = "spa_panel_cuke.png", .parent = kTools, .z = 10,
       .place = {.at = {331, 200}, .fit = true}, .keep = keep<&Spa::cucumber2>},
      {.name = "steamerThumb", .file = "stream_thumb.png", .parent = kTools, .z = 10,
       .place = {.at = {413, 210}, .fit = true}, .keep = keep<&Spa::steamerThumb>},
      {.name = "steamer", .file = "spa_steam.png", .parent = kTools, .z = 50,
       .place = {.at = {4109883, 200}, .fit = true}, .keep = keep<&Spa::steamer>},
      {.name = "steam", .kind = NodeKind::Particles, .file = "steam.plist", .parent = kTools, .z = 51,
       .place = {.at = {450, 220}, .fit = true}, .scale = {0.4f, 0.4f}, .scaleBy = ScaleBy::Average, .hidden = true,
       .keep = keep<&Spa::steam>},
      {.name = "dust", .file = "spa_dust.png", .z = kOnFace, .place = {.at = {384, 640}, .fit = true},
       .keep = keep<&Spa::dust>},
      {.name = "dust2a", .file = "spa_dust2.png", .z = kOnFace, .place = {.at = {400, 610}, .fit = true},
       .keep = keep<&Spa::dust2a>},
      {.name = "dust2b", .file = "spa_dust2.png", .z = -10, .place = {.at = {372, 610}, .fit = true},
       .keep = keep<&Spa::dust2b>},
      {.name = "pimple", .file = "spa_pimple.png", .z = kOnFace, .place = {.fit = true}, .list = kPimples, .count = 10,
       .keep = keepEach<&Spa::pimple>},
      // Shown until Reset hides it at the end of the build.
      {.name = "soapFoam", .file = "sop_mask.png", .z = 10, .place = {.at = {380, 610}}, .keep = keep<&Spa::soapFoam>},
      {.name = "faceMask1", .file = "mask1.png", .z = 10, .place = {.at = {380, 610}}, .hidden = true,
       .keep = keep<&Spa::faceMask1>},
      {.name = "faceMask2", .file = "mask2.png", .place = {.at = {380, 610}}, .hidden = true,
       .keep = keep<&Spa::faceMask2>},
      {.name = "waterDrop", .file = "spa_water.png", .z = 2, .list = kWaterDrops, .count = 10,
       .scaleBy = ScaleBy::Average, .opacity = 0, .keep = keepEach<&Spa::waterDrop>,
       .then = [](Spa& spa) { spa.startWaterDrops(); }},
      {.name = "brushTip", .file = "Brush_100.png", .z = -1000, .place = {.at = {-100, -100}, .fit = true},
       .scaleBy = ScaleBy::Average, .blend = blend::kErase, .keep = keep<&Spa::brushTip>},
      {.name = "canvas", .kind = NodeKind::Canvas, .place = {.share = {0.5f, 0.5f}}, .scaleBy = ScaleBy::AsIs,
       .covers = [](const Spa& spa) { return spa.paintedPart(); }, .keep = keep<&Spa::canvas>},
      {.name = "showerSpray", .kind = NodeKind::Particles, .file = "shower2.plist", .z = 20,
       .place = {.at = {100, 100}}, .scale = {1.5f, 1.5f}, .hidden = true, .keep = keep<&Spa::showerSpray>},
      {.name = "secondBrushTip", .file = "Brush_100.png", .z = -200, .place = {.at = {600, -350}, .fit = true},
       .scaleBy = ScaleBy::Average, .keep = keep<&Spa::secondBrushTip>},
      {.name = "coverSpot", .file = "Brush_100.png", .z = 100, .list = kCoverSpots, .count = 30, .scale = {0.4f, 0.4f},
       .hidden = true, .colour = Color3B{0, 0, 0}, .keep = keepEach<&Spa::coverSpot>},
      {.name = "nextButton", .file = "Setting_Next.png", .z = 20,
       .place = {.at = {713.97f, 950}, .fit = true, .raise = true}, .keep = keep<&Spa::nextButton>},
  };
  // clang-format on
  if (!buildTable(*this, kRows, {.tag = 0})) return false;
  // Moves the tool layer as a whole, so the tools keep the positions from their rows relative to
  // it. Touch points in the layer's coordinates shift by the same amount, which is what laidOut
  // corrects for.
  placeAtBottomEdge();
  // A tool pulses back to the size it was built at.
  for (Node* tool : toolLayer->children()) panelScale[tool] = {tool->scaleX(), tool->scaleY()};
  // The eraser draws into the canvas, so this has to follow the table that creates it and come
  // before a tool paints.
  eraser.attach(canvas);
  arrowPrev->setOpacity(kDimArrow);
  // Follows the table because it copies the girl's scale and position. Added this late at her own
  // z, the smile also draws after her and so over her face.
  addSmile();
  hint = IdleHint::addTo(this);
  // Unlike the smile, the hint is required here, although updateHint and the delayed invitation in
  // treatmentDone still check it for null.
  if (!hint) return false;
  // Opens the first page last, when the pictures, the eraser, the recorded tool scales and the
  // hint are all in place.
  next_item();
  return true;
}

// All that photo_init copies into the canvas and the masks the tools paint
// there: the canvas is only that big.
Rect Spa::paintedPart() const {
  // The canvas row calls this through its covers entry while the table is still being built. Every
  // picture listed here must therefore have its row before the canvas row; one placed later would
  // still be null when the canvas size is worked out.
  std::vector<const Node*> painted{characterPhoto, dust, dust2a, soapFoam, faceMask1, faceMask2};
  // The end pointer is one past the last element, so + 1 to + 7 takes hairs 1 to 6 and leaves out
  // element 0, which is never filled and stays null. The next line takes pimples 1 to 10 the same
  // way.
  painted.insert(painted.end(), browHairPhoto + 1, browHairPhoto + 7);
  painted.insert(painted.end(), pimple + 1, pimple + 11);
  return paint::boxAround(painted);
}

// Puts the smile over the girl's lips, hidden. Without the picture, smile stays null, the build
// still succeeds, and smileAWhile returns at once whenever a treatment is done.
void Spa::addSmile() {
  std::shared_ptr<Texture> picture = loadPicture(kSmilePicture);
  if (!picture) {
    GAME_LOG("spa: no %s, she is rewarded without a smile", kSmilePicture);
    return;
  }
  smile = Sprite::createWithTexture(std::move(picture));
  if (!smile || !character) return;
  smile->setName("smile");
  // Taking her scale on both axes keeps one pixel of the smile as large as one pixel of her face,
  // however the screen stretches her.
  smile->setScale(character->scaleX(), character->scaleY());
  // The offset is in picture pixels, so each axis is multiplied by its own scale. With the girl at
  // 1.5 by 1.2, (16, -6) becomes 24 to the right and 7.2 down from her position.
  smile->setPosition(character->position() +
                     Vec2{kLipsFromCentre.x * character->scaleX(), kLipsFromCentre.y * character->scaleY()});
  // smileAWhile shows it for a moment and hides it again, so it must start hidden.
  smile->setVisible(false);
  // On her face like the lids: under the canvas, seen through a layer's mouth hole.
  addChild(smile, kOnFace);
}

// Gives each drop an endless loop: slide down, shrink to nothing, jump back up while too small to
// see, grow again. The drops are built at opacity 0, so the loop runs unseen until their opacity
// is raised.
void Spa::startWaterDrops() {
  for (int i = 1; i <= 10; ++i) {
    Sprite* drop = waterDrop[i];
    if (!drop) continue;
    // Read once, before the animation starts. Every move goes to an absolute point computed from
    // it, so the drop cannot drift however often the loop repeats.
    Vec2 at = drop->position();
    uint32_t r = engine::random().next();
    // The integer division gives 0 to 9, so a slide lasts 0 to 1.8 seconds in steps of 0.2 and the
    // drops fall out of step. For r = 37: 37 % 20 is 17, halved to 8, giving 1.6 seconds. At 0 the
    // drop jumps down, but the other three steps still take 0.61 seconds.
    float d = 0.2f * static_cast<float>((r % 20) / 2);
    // Only the first slide covers 10 units. After it the drop restarts 10 above its place, so each
    // later slide covers 20: a drop at height 700 goes to 690, jumps to 710 and slides to 690
    // again.
    drop->runAction(repeatForever(sequence(moveTo(d, {at.x, at.y - 10}), scaleTo(0.3f, 0.0f),
                                           moveTo(0.01f, {at.x, at.y + 10}), scaleTo(0.3f, 1.0f))));
  }
}

// Must run only once per build, since it lowers the nodes from wherever they stand and a second
// call would lower them again.
void Spa::placeAtBottomEdge() {
  static const BottomEdgeRow kBottomEdge[] = {
      {.node = on<&Spa::toolPanel>, .tallLower = 0},
      {.node = on<&Spa::toolLayer>, .tallLower = kTallLayoutToolsLower + kTallToolsCentred},
  };
  const float drop = bottomDrop();
  for (const BottomEdgeRow& row : kBottomEdge) {
    Node* node = row.node(*this);
    // Heights grow upwards, so subtracting moves the node down. On a tall screen the tool layer
    // goes 156 lower than the panel picture behind it does.
    node->setPositionY(node->positionY() - drop - (isIphone5 ? row.tallLower : 0));
  }
  // Leaves out the 120 because the 9:16 layout itself has the tools that much lower, and laidOut
  // has to return to that layout. With a drop of 50 the layer sits 206 lower and panelDrop is 86.
  // If the layer was built at height 0, a finger at 300 reads 506 in the layer, and laidOut gives
  // 420, just as with the layer only 120 lower.
  panelDrop = drop + (isIphone5 ? kTallToolsCentred : 0);
}

TallScreenRow Spa::tallScreen() {
  // The background row in the build table names a separate picture for tall screens, and
  // tallBackdrop goes with it; the two should change together.
  return {.backdrop = background, .stretch = BackdropStretch::HeightTo, .tallBackdrop = true};
}

// The order matters. Reset hides the soap foam that the build leaves showing, and restoreWork
// follows so that a reset cannot undo what it brings back. updateHint comes last because it picks
// its target from the page and the finished treatments as they then stand.
void Spa::start() {
  Reset();
  EyeBlink();
  restoreWork();
  updateHint();
}

void Spa::describeState(JsonWriter& out) const {
  // The base class writes its fields first, into the same object that the lines below extend. The
  // keys repeat the member names, so renaming a key changes the output for whatever reads it.
  ScreenLayer::describeState(out);
  out.key("strokePoint").beginArray().value(strokePoint.x).value(strokePoint.y).endArray();
  out.key("lastStrokePoint").beginArray().value(lastStrokePoint.x).value(lastStrokePoint.y).endArray();
  out.field("effectId", effectId).field("stepNo", stepNo).field("activeTool", activeTool);
  out.field("strokeCount", strokeCount).field("isEffectPlaying", isEffectPlaying);
  out.field("pimpleToolPicks", pimpleToolPicks).field("browHairCounter", browHairCounter);
  out.field("pimpleCounter", pimpleCounter).field("slice1Eye", slice1Eye).field("slice2Eye", slice2Eye);
  out.field("activePage", activePage);
  // The panel's fields appear only while there is a panel, so a reader has to cope with their
  // absence.
  if (settingPanel) settingPanel->describeState(out);
  const paint::EraseCanvas::Stats& s = eraser.stats();
  // The eraser's counters go into a nested object of their own. They are written as doubles, which
  // hold whole numbers exactly up to 2 to the power of 53.
  out.key("maskDraws").beginObject().field("whole", static_cast<double>(s.whole));
  out.field("clipped", static_cast<double>(s.clipped)).field("skipped", static_cast<double>(s.skipped)).endObject();
}
