// The make-up scene's row types and layout constants, shared by its source
// files. Positions are design points; the icon positions are multiplied by
// the fit scales where they are used.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "scenes/activity/item_strip.h"
#include "scenes/makeup/make_up.h"

namespace makeup_layout {

using engine::Size;
using engine::Vec2;
using SpriteMember = engine::Sprite* makeUp::*;

// A category icon of the tool layer. `home` is scaled by (SX, SY); the icons
// of a page slide there when it is shown.
struct IconRow {
  SpriteMember member = nullptr;  // null: the category has no second icon
  const char* name = nullptr;
  const char* picture = nullptr;
  Vec2 home{};
  int z = 0;
  std::optional<Vec2> firstPlacedAt{};  // scaled like `home`
  float offRightX = 900;                // where MoveToNext parks it (bare)
  float offLeftX = -100;                // where MoveToPrev parks it (bare)
  float exitRightX = 1000;              // slide-out x on a previous-page turn, times SX (0: stays)
};

// Choosing an item puts it on the face at once, with a burst.
struct ItemChoice {
  SpriteMember faceSprite;        // shows the choice
  const char* picture;            // its numbered picture
  std::optional<Vec2> burstAt{};  // none: 130 below the top of faceSprite
};

// Where a tool is put when it is taken up.
enum class TakenUpAt {
  Finger,     // the touch point
  PanelIcon,  // the icon's tool-layer position, used as a scene-layer one as the layout places the tool layer;
              // the first move brings it to the finger
};
// What a stamp of the tool is drawn with.
enum class Stamp {
  BrushTip,  // brushTip itself, at its scale
  Eraser,    // the erase canvas's own stamp
};

// The colour chosen for a brush, shown on its bristles: a soft dab of
// "Brush_100.png" tinted with the colour of thumbnail n (colours[n - 1]),
// `scale` of its size, at `at` in the brush picture's own points. The held
// brush and its panel icon both carry one.
struct ColourDab {
  Vec2 at;
  float scale;
  std::array<engine::Color3B, 10> colours;
};

// A painted colour: choosing it only arms the tool (its tag set to 1); a
// touch on the category's icon then takes the armed tool up, and painting
// uncovers the colour chosen.
struct PaintedTool {
  int number;                            // value of activeTool while it is in the hand
  SpriteMember held;                     // the tool while it is in the hand
  SpriteMember panelIcon;                // hidden while the tool is in the hand
  std::array<SpriteMember, 2> pulsed{};  // icons that pulse when it is taken up
  const char* showsColour = nullptr;     // the held tool and its icon show the colour chosen in this picture
  SpriteMember disarmsOnOpen = nullptr;  // opening the category disarms this other tool
  TakenUpAt takenUpAt = TakenUpAt::Finger;
  bool halvesBrushTip = false;  // brushTip is set to half size when it is taken up (and stays)
  Stamp stamp = Stamp::Eraser;
  Vec2 stampOffset{};    // from the finger to the tool's tip
  SpriteMember overlay;  // painted overlay under the canvas; its tag is the snapshot mark
  SpriteMember contact;  // the first stamp that meets this takes the snapshot
  // The snapshot: the sprites that take the new colour, the one then shown
  // (and laid under the canvas), and the store key of the colour.
  const char* colourPicture = nullptr;
  std::array<SpriteMember, 3> takeColour{};
  SpriteMember shown = nullptr;
  const char* storeKey = nullptr;
  std::optional<ColourDab> dab{};  // none: the tool's own picture shows the colour (showsColour)
  // Points of the area (scene layer) that a stamp must come within
  // kSpotReach of, after the snapshot, for the area to count as painted.
  std::vector<Vec2> spots{};
};

// The tag of a painting tool whose colour is chosen: a touch on its icons takes it up.
inline constexpr int kArmed = 1;
inline constexpr int kUnarmed = 0;

// The strips: the lower-left corner of a strip sits at `shownAt` while it
// is on screen.
inline constexpr float kParkedX = 6650;
inline constexpr float kParkedY = 315;
inline constexpr Vec2 kFirstStripAt{550, 512};  // strip 1 before the page slides in

// Where the tool layer sits in the 3:4 and the 9:16 layouts, before
// placeAtEdges lowers it to the frame's bottom edge.
inline constexpr Vec2 kToolLayerAt{0, 40};
inline constexpr Vec2 kTallToolLayerAt{0, -90};
// On tall screens each page's icons sit this much lower (page 1 to 4), so
// that they fill the middle of the taller panel, level with the arrows
// (page 3's lipstick stands tall).
inline constexpr std::array<float, 5> kTallPageLower{0, 14, 24, 75, 50};
// The side panel is this much larger on tall screens.
inline constexpr float kTallSidePanelGrowth = 1.1f;

// A stamp paints a spot of the area within this many points of its centre.
inline constexpr float kSpotReach = 24;
// The lowest pendant (picture 10) hangs to y 272 at the art's neck base
// (384, 230); 15 higher it clears the 3:4 tool panel's rim (top at y 282).
inline constexpr Vec2 kNecklaceAt{384, 245};
// The confetti falls this long before the next button invites the finger.
inline constexpr float kCelebrationSeconds = 1.6f;

// The cotton pad that wipes the painted colours off, between the page's two
// icons on every page (tool-layer point, scaled by (SX, SY)).
inline constexpr Vec2 kCleanFaceAt{390, 105};
inline constexpr Vec2 kCleanFaceBurstAt{384, 560};  // the middle of the face, where the sparkle shows

// The page arrows stay put; an arrow is active at opacity 255, dimmed at 150.
inline constexpr uint8_t kArrowActive = 255;
inline constexpr uint8_t kArrowDimmed = 150;
// The arrows are drawn at their picture's size (80 x 90), big enough to see and hit.
inline constexpr float kArrowScale = 1.0f;
inline constexpr int kLastPage = 4;
// Slide timing of the category icons and of a page turn.
inline constexpr float kSlideDelay = 0.1f;
inline constexpr float kSlideSeconds = 0.2f;
inline constexpr float kPageTurnSeconds = 0.3f;  // until the new page starts sliding in
inline constexpr float kPulseSeconds = 0.2f;

}  // namespace makeup_layout

// A category: a touch in the box of one of its icons opens it while the
// first icon runs no action (a painted category takes its tool up instead
// while the tool is armed). Its strip is numbered `strip`, and a choice in
// it stores the item in `selection`.
struct makeUp::Category {
  const char* name;
  int page;
  std::array<makeup_layout::IconRow, 2> icons;
  int strip;
  StripRow stripRow;
  makeup_layout::Vec2 shownAt;
  std::optional<float> parkedY;  // y of the parked strips; none keeps each strip's own y
  int32_t* selection;
  // What the none tile puts back: the girl as she came (her eyes and hair),
  // or nothing (11: a blank picture; 0: a painted colour's layer hidden).
  int32_t none = 11;
  std::optional<makeup_layout::ItemChoice> item{};
  std::optional<makeup_layout::PaintedTool> tool{};
};
