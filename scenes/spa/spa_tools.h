// A spa tool as one row: the panel picture touched to pick it up, the pages
// it lies on and where (with the props beside it), what picking it up, dragging it and letting it go do.
// The rows live with their functions in the file of their group; pages are
// made from them (spa_pages.cpp), touches walk them (spa_touch.cpp).
//
// Adding a tool: its Tool number and pictures in spa.h, their build rows in
// spa.cpp, and a row with its functions in the file of its group.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "scenes/spa/spa.h"

// Where a panel picture lies while its page is open: x times fx plus shiftX
// (unscaled); it keeps its height unless `y` (unscaled) is given.
struct PanelRest {
  float x = 0;
  float shiftX = 0;
  std::optional<float> y{};
};

// The pages a panel picture lies on: bit p is page p.
constexpr unsigned onPages(std::initializer_list<int> pages) {
  unsigned bits = 0;
  for (int p : pages) bits |= 1u << p;
  return bits;
}

// A picture of the panel that comes and goes with a tool's page but is not
// picked up: a brush's bottle, the slices' plate.
struct PanelProp {
  engine::Sprite* Spa::*member = nullptr;
  std::optional<PanelRest> rest{};  // none: where its tool rests
};

// One page on which a picture lies at another x (times fx) than its rest.
struct Aside {
  int page = 0;
  float x = 0;
};

// A picture moved out of sight on release, at a point multiplied by (fx, fy) or not.
struct Parking {
  engine::Node* (*node)(Spa&) = nullptr;
  engine::Vec2 at{};
  bool fit = false;
};

enum class RestScale { Kept, Fit09, One };

// What letting the tool go puts back: the panel picture gets its z-order,
// picture, position and scale; the pictures held instead are parked or hidden.
struct ToolRelease {
  int z = 10;
  const char* picture = nullptr;
  std::optional<float> restY{};  // back to its rest x, at this height (times fy)
  RestScale scale = RestScale::Kept;
  bool showsPanel = false;  // the thumbnail hidden on pick-up comes back into sight
  engine::Node* (*hides)(Spa&) = nullptr;
  std::array<Parking, 3> parks{};
  bool clearsProgress = false;                   // cover-spot marks and strokeCount
  engine::Sprite* Spa::*preparedMark = nullptr;  // the canvas-preparation mark cleared
  bool staysOnEye = false;                       // slices: nothing happens once on an eye
};

struct SpaTool {
  int id;                       // Spa::Tool, activeTool while it is held
  engine::Sprite* Spa::*panel;  // touched to pick the tool up
  unsigned pages;               // onPages({...})
  PanelRest rest;
  Aside aside{};
  std::array<PanelProp, 2> props{};  // on the same pages
  // Besides the touch on the panel picture, what the tool must be to be taken.
  bool (*takeable)(const engine::Sprite& panel) = nullptr;
  // The pick-up leaves the touch to a tool further down the list as well.
  bool othersMayTakeOver = false;
  void (*pickUp)(Spa&) = nullptr;
  void (*move)(Spa&, engine::Vec2 toolPoint) = nullptr;
  ToolRelease release{};
};

// The rows of each group, in the order a touch tries them.
std::span<const SpaTool> cleansingTools();  // tools/cleansing.cpp
std::span<const SpaTool> maskTools();       // tools/masks.cpp
std::span<const SpaTool> blemishTools();    // tools/blemishes.cpp
std::span<const SpaTool> eyeCareTools();    // tools/eye_care.cpp

// Every tool: the groups in that order (spa_tools.cpp).
const std::vector<const SpaTool*>& spaTools();
const SpaTool* findSpaTool(int id);
