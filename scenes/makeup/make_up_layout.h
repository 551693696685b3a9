// The make-up scene's layout tables shared by its source files: the category
// icons of the tool layer, the eight thumbnail strips and the categories that
// a touch on the tool layer opens. Positions are design points; the icon
// positions are multiplied by the fit scales where they are used.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "app/game_state.h"
#include "scenes/makeup/make_up.h"

namespace makeup_layout {

using engine::Size;
using engine::Vec2;
using SpriteMember = engine::Sprite* makeUp::*;


// --- tool layer: the category icons, in the order they are added. `home` is
// scaled by (SX, SY); the icons of a page slide there when it is shown.
struct IconRow {
  SpriteMember member;
  const char* name;
  const char* picture;
  Vec2 home;
  int page;
  int z;
  std::optional<Vec2> firstPlacedAt;  // scaled like `home`
  float offRightX;                     // where MoveToNext parks it (bare)
  float offLeftX;                      // where MoveToPrev parks it (bare)
  float exitRightX;                    // slide-out x on a previous-page turn, times SX (0: stays)
};

inline constexpr std::array<IconRow, 10> kIcons{{
    {&makeUp::eyeColourIcon, "eyeColourIcon", "eyebox_makeup.png", {248, 127}, 1, 0, {}, 1000, -300, 0},
    {&makeUp::hairIcon, "hairIcon", "hairbox_makeup.png", {536, 110}, 1, 0, {}, 1000, -300, 0},
    {&makeUp::eyelashIcon, "eyelashIcon", "eyelesh_thumb.png", {227, 167}, 2, 0, {}, 900, -100, 1000},
    {&makeUp::eyeShadowIcon, "eyeShadowIcon", "mackup_eyeshdow_thumb.png", {510, 165}, 2, 50, {}, 900, -100, 1000},
    {&makeUp::eyeShadowBrushIcon, "eyeShadowBrushIcon", "eyeshadow_brush.png", {580, 120}, 2, 100, Vec2{520, 150},
     900, -100, 1000},
    {&makeUp::lipstickIcon, "lipstickIcon", "lipstic_thumb.png", {510, 180}, 3, 0, {}, 900, -100, 1000},
    {&makeUp::blushIcon, "blushIcon", "M_bluser_thumb.png", {242, 162}, 3, 0, {}, 900, -100, 1100},
    {&makeUp::blushBrushIcon, "blushBrushIcon", "brush5_mask.png", {295, 150}, 3, 0, {}, 900, -100, 1100},
    {&makeUp::earringIcon, "earringIcon", "Thumb_dressup_erring.png", {249, 160}, 4, 0, {}, 900, -100, 0},
    {&makeUp::necklaceIcon, "necklaceIcon", "main_nacklece_thumb.png", {537, 150}, 4, 0, {}, 900, -100, 0},
}};

// The page arrows stay put; an arrow is active at opacity 255, dimmed at 150.
inline constexpr uint8_t kArrowActive = 255;
inline constexpr uint8_t kArrowDimmed = 150;
inline constexpr int kLastPage = 4;
// Slide timing of the category icons and of a page turn.
inline constexpr float kSlideDelay = 0.1f;
inline constexpr float kSlideSeconds = 0.2f;
inline constexpr float kPageTurnSeconds = 0.3f;  // until the new page starts sliding in
inline constexpr float kPulseSeconds = 0.2f;

// --- the thumbnail strips; the lower-left corner of strip k sits at `shownAt`
// while it is on screen. Button i sits at (view width / 2, step * i) in the
// inner container with the tag tagBase + i; strip k has the tag 5000 + k.
struct StripRow {
  int k;
  const char* category;
  const char* buttonPicture;
  Size view;
  Size inner;
  float step;
  int tagBase;
  Vec2 shownAt;
  float scale;
};

inline constexpr int kStripCount = 8;
inline constexpr int kButtonsPerStrip = 10;
inline constexpr int kSidePanelTag = 5000;
inline constexpr float kParkedX = 6650;
inline constexpr float kParkedY = 315;
inline constexpr Vec2 kFirstStripAt{550, 512};  // strip 1 before the page slides in

inline constexpr std::array<StripRow, kStripCount> kStrips{{
    {1, "eye colour", "eyeball_thumb_%d.png", {110, 570}, {5000, 1400}, 130, 100, {645, 275}, 1},
    {2, "hair", "hair_thumb_%d.png", {110, 570}, {5000, 1920}, 180, 200, {645, 275}, 1},
    {3, "eyelashes", "eyelesh_thumb_%d.png", {110, 570}, {5000, 1500}, 140, 300, {645, 265}, 1},
    {4, "eye shadow", "eyesadow_thumb_%d.png", {110, 570}, {5000, 1480}, 140, 400, {645, 275}, 1},
    {5, "blush", "blush_thumb_%d.png", {110, 570}, {5000, 1480}, 140, 500, {655, 275}, 1},
    {6, "lipstick", "Lipstic_move_%d.png", {110, 700}, {5000, 2750}, 260, 600, {665, 270}, 0.8f},
    {7, "earrings", "earring_thumb_%d.png", {110, 570}, {5000, 1480}, 140, 700, {655, 265}, 1},
    {8, "necklace", "nacklece_thumb_%d.png", {110, 570}, {5000, 1400}, 125, 800, {650, 275}, 1},
}};

}  // namespace makeup_layout

// A category of the tool layer, in the order touch began tests them. A touch
// in the box of `icon` (or of `alsoIcon`) opens it while `icon` runs no
// action; painted categories take their tool up instead while it is armed.
struct makeUp::Category {
  makeup_layout::SpriteMember icon;
  makeup_layout::SpriteMember alsoIcon;  // a second picture of the same category, or null
  int strip;
  makeup_layout::SpriteMember tool;      // painted categories: the tool whose tag is the armed mark
  int toolNo;                            // value of activeTool while that tool is in the hand
  std::optional<float> parkedY;          // y of the parked strips; none keeps each strip's own y
};

namespace makeup_layout {

inline const std::array<makeUp::Category, 8> kCategories{{
    {&makeUp::eyeColourIcon, nullptr, 1, nullptr, makeUp::kNoTool, std::nullopt},
    {&makeUp::hairIcon, nullptr, 2, nullptr, makeUp::kNoTool, kParkedY},
    {&makeUp::eyelashIcon, nullptr, 3, nullptr, makeUp::kNoTool, 265.0f},
    {&makeUp::eyeShadowIcon, &makeUp::eyeShadowBrushIcon, 4, &makeUp::eyeShadowBrush, makeUp::kEyeShadowBrush, kParkedY},
    {&makeUp::lipstickIcon, nullptr, 6, &makeUp::lipstickTool, makeUp::kLipstick, kParkedY},
    {&makeUp::blushIcon, &makeUp::blushBrushIcon, 5, &makeUp::blushBrush, makeUp::kBlushBrush, kParkedY},
    {&makeUp::earringIcon, nullptr, 7, nullptr, makeUp::kNoTool, kParkedY},
    {&makeUp::necklaceIcon, nullptr, 8, nullptr, makeUp::kNoTool, kParkedY},
}};

}  // namespace makeup_layout
