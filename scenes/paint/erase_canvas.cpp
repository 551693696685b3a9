/*
 * Wears brush dabs out of a canvas and refills the holes with a mask layer, redrawing as little of
 * the mask as it can. A dab that reaches the canvas leaves a box with a countdown in unsettled_;
 * drawMaskSettling takes one off each countdown and clips the mask to the boxes still waiting.
 * Boxes are kept in the space of the nodes drawn, and drawOrigin shifts them into canvas space.
 * After a wipe, cleared has to come before copiedUnder, since it would otherwise throw away the
 * box that copiedUnder may add.
 */
#include "scenes/paint/erase_canvas.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "engine/core/file_system.h"
#include "engine/render/gpu.h"
#include "engine/render/image.h"
#include "engine/scene/director.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "scenes/paint/stroke_stamps.h"

using namespace engine;

namespace paint {

namespace {

constexpr const char* kStampPicture = "Brush_100.png";
// Pixels added around a stamp's box: its quad may touch the pixels its edges cross.
constexpr float kEdgeMargin = 2;

Rect grow(const Rect& r, float by) {
  return {r.minX() - by, r.minY() - by, r.size.width + 2 * by, r.size.height + 2 * by};
}

Rect unite(const Rect& a, const Rect& b) {
  float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
  float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

// Boxes that only touch give nothing: spans 0 to 10 and 10 to 20 make x0 and x1 both 10.
std::optional<Rect> overlap(const Rect& a, const Rect& b) {
  float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
  float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<Image> decodeAsset(const std::string& name) {
  auto bytes = files().readAsset(name);
  if (!bytes) return std::nullopt;
  return decodePng(bytes->data(), bytes->size(), name);
}

}  // namespace

EraseCanvas::EraseCanvas() = default;

EraseCanvas::~EraseCanvas() = default;

void EraseCanvas::stamp(Vec2 position) {
  if (!canvas_) return;
  // A failed load leaves stamp_ null, so that dab is dropped and the next one tries again.
  if (!stamp_) {
    stamp_.reset(new (std::nothrow) Sprite());
    if (stamp_ && !stamp_->init(kStampPicture)) stamp_.reset();
    if (!stamp_) return;
    stamp_->setBlendFunc(blend::kErase);
  }
  // A dab off the canvas must add no box either, or the clip would grow for nothing.
  if (!stampReachesCanvas(position - canvas_->drawOrigin(), canvas_->contentSize())) return;
  stamp_->setPosition(position);
  canvas_->drawNode(stamp_.get());
  settleLater(stamp_->boundingBox());
}

// No blend is set here, so the tip must come with one that erases.
void EraseCanvas::stampWith(Node* tip) {
  if (!canvas_ || !tip) return;
  if (!stampReachesCanvas(tip->position() - canvas_->drawOrigin(), canvas_->contentSize())) return;
  canvas_->drawNode(tip);
  settleLater(tip->boundingBox());
}

// Two dabs in a row share one entry at 255; after a settling draw that entry is at 254, so the
// next dab opens a new one.
void EraseCanvas::settleLater(const Rect& stampBox) {
  Rect box = grow(stampBox, kEdgeMargin);
  // Stamps with no settling draw between them settle together: one box holds them.
  if (!unsettled_.empty() && unsettled_.back().drawsLeft == kSettleDraws)
    unsettled_.back().box = unite(unsettled_.back().box, box);
  else
    unsettled_.push_back({box, kSettleDraws});
}

// Leaves the countdowns alone, which can only keep boxes waiting longer than needed.
void EraseCanvas::drawMask(Sprite* mask) {
  if (!canvas_ || !mask) return;
  canvas_->drawNode(mask);
  ++stats_.whole;
}

void EraseCanvas::drawMaskSettling(Sprite* mask) {
  if (!canvas_ || !mask) return;
  if (!clipping_) {
    canvas_->drawNode(mask);
    ++stats_.whole;
    return;
  }
  // A hidden mask fills nothing, so it must not use up a draw of the countdown.
  if (!mask->visible()) return;
  std::optional<Rect> pending;
  // Joined before the countdown, so a box with one draw left still gets that draw before it is
  // erased from the list.
  for (const Unsettled& u : unsettled_) pending = pending ? unite(*pending, u.box) : u.box;
  // Every mask drawn counts as one of the draws that settle the pixels.
  for (Unsettled& u : unsettled_) --u.drawsLeft;
  std::erase_if(unsettled_, [](const Unsettled& u) { return u.drawsLeft <= 0; });
  std::optional<Rect> clip = pending ? overlap(*pending, grow(mask->boundingBox(), kEdgeMargin)) : std::nullopt;
  if (!clip) {
    ++stats_.skipped;
    return;
  }
  // The boxes are in the parent's space; the clip is in the canvas's.
  const Vec2 origin = canvas_->drawOrigin();
  Renderer& renderer = Director::current()->renderer();
  // With the origin at (100, 50), a box starting at (130, 90) is clipped from (30, 40).
  renderer.pushClip({clip->minX() - origin.x, clip->minY() - origin.y, clip->size.width, clip->size.height});
  canvas_->drawNode(mask);
  renderer.popClip();
  ++stats_.clipped;
}

void EraseCanvas::cleared() { unsettled_.clear(); }

void EraseCanvas::copiedUnder(const Sprite* cover, const Sprite* mask) {
  if (!cover || !mask) return;
  // The first answer is kept for good, so later calls must bring the same pictures in the same
  // places.
  if (coverChecked_ == 0) coverChecked_ = coverIsOpaqueUnderMask(cover, mask) ? 1 : -1;
  if (coverChecked_ < 0) unsettled_.push_back({grow(mask->boundingBox(), kEdgeMargin), kSettleDraws});
}

Rect boxAround(const std::vector<const Node*>& nodes) {
  std::optional<Rect> box;
  for (const Node* node : nodes)
    if (node) box = box ? unite(*box, node->boundingBox()) : node->boundingBox();
  return box.value_or(Rect{});
}

bool coverIsOpaqueUnderMask(const Sprite* cover, const Sprite* mask) {
  // False is the careful answer, here and for a picture that cannot be read: it costs larger
  // clips, not missing colour.
  if (cover->rotation() != 0 || mask->rotation() != 0) return false;
  std::optional<Image> coverImage = decodeAsset(cover->pictureName());
  std::optional<Image> maskImage = decodeAsset(mask->pictureName());
  if (!coverImage || !maskImage) return false;
  const Image& c = *coverImage;
  const Image& m = *maskImage;
  Affine maskToParent = mask->nodeToParent();
  Affine parentToCover = cover->nodeToParent().inverse();
  // The cover's texels around a point of its node space: any of them may be sampled there.
  auto opaqueAround = [&](Vec2 local) {
    float tx = local.x, ty = static_cast<float>(c.height) - local.y;  // pictures hold their top row first
    if (cover->flippedX()) tx = static_cast<float>(c.width) - tx;
    if (cover->flippedY()) ty = static_cast<float>(c.height) - ty;
    // For tx 10.2 this spans columns 8 to 11.
    int x0 = static_cast<int>(std::floor(tx - 1.5f)), x1 = static_cast<int>(std::floor(tx + 1.5f));
    int y0 = static_cast<int>(std::floor(ty - 1.5f)), y1 = static_cast<int>(std::floor(ty + 1.5f));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // Beyond the cover's edge there is nothing opaque to rely on.
        if (x < 0 || y < 0 || x >= c.width || y >= c.height) return false;
        if (c.at(x, y)[3] != 255) return false;
      }
    return true;
  };
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      // Even an alpha of 1 can colour, so only fully clear texels are passed over.
      if (m.at(x, y)[3] == 0) continue;
      // Two opposite corners of the texel, in the mask's node space (y up).
      for (Vec2 corner : {Vec2{float(x), float(m.height - y)}, Vec2{float(x + 1), float(m.height - y - 1)}}) {
        if (mask->flippedX()) corner.x = static_cast<float>(m.width) - corner.x;
        if (mask->flippedY()) corner.y = static_cast<float>(m.height) - corner.y;
        if (!opaqueAround(parentToCover.apply(maskToParent.apply(corner)))) return false;
      }
    }
  return true;
}

}  // namespace paint
