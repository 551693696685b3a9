// The build table of a screen: one row per node, in the order the nodes are
// added (children of equal z draw in that order), walked once by
// `buildTable`. A row reads like the layout tables the screens are designed
// from: name, what it is, parent and z, position, scale, extra settings.
//
// Position: the window size times `share`, plus `at` (`tallAt` on tall
// screens, when given; times fx, fy when `fit`), plus topRaise() on y when
// `raise` (elements near the top), less bottomDrop() when `drop` (elements
// near the bottom), and clear of the safe inset of its `side`. `sameAs`
// takes another node's position instead, and `list` gives the positions of
// a numbered family (elements 1..count).
// Scale: `scale` times (fx, fy), fx on both axes, the average of the two,
// or as it is.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "app/fit_scale.h"
#include "app/game_state.h"
#include "app/screen.h"
#include "app/screen_shape.h"
#include "engine/core/geometry.h"
#include "engine/particles/particle_node.h"
#include "engine/render/gpu.h"
#include "engine/scene/director.h"
#include "engine/scene/render_texture.h"

enum class NodeKind { Picture, Particles, Layer, Canvas };
enum class ScaleBy { Fit, FitXBoth, Average, AsIs };
enum class Side { None, Left, Right };

struct Place {
  engine::Vec2 share{};  // of the window size
  engine::Vec2 at{};
  bool fit = false;                      // `at` times (fx, fy)
  bool raise = false;                    // plus topRaise() on y: kept at its distance from the top
  engine::Vec2 plus{};                   // added as it is, after the fit
  std::optional<engine::Vec2> tallAt{};  // `at` on tall screens
  bool drop = false;                     // less bottomDrop() on y: kept at its distance from the bottom
  Side side = Side::None;                // plus safeLeft() or less safeRight() on x
};

// How far the edges' safe insets push an element at `side` along x.
inline float sideInset(Side side) {
  switch (side) {
    case Side::Left: return safeLeft();
    case Side::Right: return -safeRight();
    case Side::None: break;
  }
  return 0;
}

template <class Screen>
struct BuildRow {
  const char* name;
  NodeKind kind = NodeKind::Picture;
  const char* file = nullptr;                  // picture or particle file; "%d" takes `number`
  const int32_t* number = nullptr;             // the look selection that numbers the picture
  const char* tallFile = nullptr;              // the picture used instead on tall screens
  engine::Node* (*parent)(Screen&) = nullptr;  // null: the screen itself
  int z = 0;
  Place place{};
  engine::Vec2 (*sameAs)(const Screen&, int) = nullptr;
  const engine::Vec2* list = nullptr;  // a numbered family: positions of elements 1..count
  int count = 0;
  engine::Vec2 scale{1, 1};
  ScaleBy scaleBy = ScaleBy::Fit;
  std::optional<engine::Vec2> anchor{};
  bool hidden = false;
  bool hiddenBelowOne = false;  // a selection under 1 (none applied): picture 1, hidden
  unsigned mirrored = 0;        // bit i: element i is mirrored horizontally (bit 0: a single node)
  std::optional<uint8_t> opacity{};
  std::optional<engine::Color3B> colour{};
  std::optional<engine::BlendFunc> blend{};
  std::optional<int> tag{};
  // A canvas is made only over this part of the parent (the rows before it
  // give it), in whole points of the window-sized canvas it stands for;
  // null: window-sized.
  engine::Rect (*covers)(const Screen&) = nullptr;
  void (*keep)(Screen&, int, engine::Node*) = nullptr;  // stores the node (index 0 for a single one)
  void (*then)(Screen&) = nullptr;                      // runs right after the row
};

template <class T>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
  using Class = C;
};

// Where a row keeps its node: keep<&Screen::member> or keepEach<&Screen::array>.
template <auto Member>
void keep(typename MemberOf<decltype(Member)>::Class& screen, int, engine::Node* node) {
  using T = std::remove_reference_t<decltype(screen.*Member)>;
  screen.*Member = static_cast<T>(node);
}
template <auto Member>
void keepEach(typename MemberOf<decltype(Member)>::Class& screen, int i, engine::Node* node) {
  using T = std::remove_reference_t<decltype((screen.*Member)[i])>;
  (screen.*Member)[i] = static_cast<T>(node);
}
// A parent kept in a member: on<&Screen::toolLayer>.
template <auto Member>
engine::Node* on(typename MemberOf<decltype(Member)>::Class& screen) {
  return screen.*Member;
}

// Another node's position: sameAs = placeOf<&Screen::character>,
// or placeOfEach<&Screen::browHair> for element i of a family.
template <auto Member>
engine::Vec2 placeOf(const typename MemberOf<decltype(Member)>::Class& screen, int) {
  return (screen.*Member)->position();
}
template <auto Member>
engine::Vec2 placeOfEach(const typename MemberOf<decltype(Member)>::Class& screen, int i) {
  return (screen.*Member)[i]->position();
}

// A canvas over `part` of the window-sized canvas that would stand centred
// on `centre`: its texels are the window-sized one's, so it shows the same
// pixels, and nodes drawn into it land where they would have. Two points of
// margin keep its edge texels transparent for linear sampling.
inline engine::RenderTexture* canvasOver(engine::Size win, engine::Vec2 centre, const engine::Rect* part) {
  using engine::Vec2;
  const int w = static_cast<int>(win.width), h = static_cast<int>(win.height);
  if (!part) return engine::RenderTexture::create(w, h);
  constexpr float kMargin = 2;
  auto span = [](float lo, float hi, int limit) {
    int a = std::clamp(static_cast<int>(std::floor(lo - kMargin)), 0, limit);
    int b = std::clamp(static_cast<int>(std::ceil(hi + kMargin)), a, limit);
    return std::pair{a, b};
  };
  auto [x0, x1] = span(part->minX(), part->maxX(), w);
  auto [y0, y1] = span(part->minY(), part->maxY(), h);
  engine::RenderTexture* canvas = engine::RenderTexture::create(x1 - x0, y1 - y0);
  if (!canvas) return nullptr;
  const Vec2 corner = centre - Vec2{w / 2.0f, h / 2.0f};
  canvas->setDrawOrigin({static_cast<float>(x0), static_cast<float>(y0)});
  canvas->setPosition(corner + Vec2{(x0 + x1) / 2.0f, (y0 + y1) / 2.0f});
  return canvas;
}

struct BuildDefaults {
  std::optional<int> tag{};  // for rows that give none
  bool tagPicturesOnly = false;
};

// Adds every row's nodes to the screen. False when a node that a row keeps
// could not be made.
template <class Screen, size_t N>
bool buildTable(Screen& screen, const BuildRow<Screen> (&rows)[N], BuildDefaults defaults = {}) {
  using namespace engine;
  const Size win = Director::current()->winSize();
  const float fx = fitScaleX(), fy = fitScaleY(), avg = (fx + fy) / 2;
  bool complete = true;
  for (const BuildRow<Screen>& row : rows) {
    Node* parent = row.parent ? row.parent(screen) : &screen;
    for (int i = row.count ? 1 : 0; i <= row.count; ++i) {
      Node* node = nullptr;
      bool noneApplied = row.hiddenBelowOne && row.number && *row.number < 1;
      const Place& p = row.place;
      Vec2 at = row.list ? row.list[i] : (p.tallAt && isIphone5 ? *p.tallAt : p.at);
      if (p.fit) at = {at.x * fx, at.y * fy};
      at = {at.x + p.plus.x + win.width * p.share.x + sideInset(p.side),
            at.y + p.plus.y + win.height * p.share.y + (p.raise ? topRaise() : 0.0f) - (p.drop ? bottomDrop() : 0.0f)};
      switch (row.kind) {
        case NodeKind::Picture: {
          std::string file = row.tallFile && isIphone5 ? row.tallFile : row.file;
          if (row.number) file = numberedPicture(file.c_str(), noneApplied ? 1 : *row.number);
          node = Sprite::create(file);
          break;
        }
        case NodeKind::Particles: node = ParticleSystemNode::create(row.file); break;
        case NodeKind::Layer: node = Layer::create(); break;
        case NodeKind::Canvas: {
          std::optional<Rect> part;
          if (row.covers) part = row.covers(screen);
          node = canvasOver(win, at, part ? &*part : nullptr);
          break;
        }
      }
      if (!node || !parent) {
        if (row.keep) complete = false;
        continue;
      }
      node->setName(row.count ? numberedName(row.name, i) : row.name);
      std::optional<int> tag = row.tag;
      if (!tag && (!defaults.tagPicturesOnly || row.kind == NodeKind::Picture)) tag = defaults.tag;
      if (tag) node->setTag(*tag);
      // A canvas over a part has placed itself there.
      if (!(row.kind == NodeKind::Canvas && row.covers)) node->setPosition(row.sameAs ? row.sameAs(screen, i) : at);
      switch (row.scaleBy) {
        case ScaleBy::Fit: node->setScale(row.scale.x * fx, row.scale.y * fy); break;
        case ScaleBy::FitXBoth: node->setScale(row.scale.x * fx, row.scale.y * fx); break;
        case ScaleBy::Average: node->setScale(row.scale.x * avg, row.scale.y * avg); break;
        case ScaleBy::AsIs: node->setScale(row.scale.x, row.scale.y); break;
      }
      if (row.anchor) node->setAnchor(*row.anchor);
      if (row.hidden || noneApplied) node->setVisible(false);
      if (row.opacity) node->setOpacity(*row.opacity);
      if (row.colour) node->setColor(*row.colour);
      if (row.blend) node->setBlendFunc(*row.blend);
      if ((row.mirrored >> i) & 1u) static_cast<Sprite*>(node)->setFlippedX(true);
      parent->addChild(node, row.z);
      if (row.keep) row.keep(screen, i, node);
    }
    if (row.then) row.then(screen);
  }
  return complete;
}
