// Erasing into a canvas, and drawing a mask layer into it cheaply: the
// painting of the spa's treatments and of the make-up's colours.
//
// A stamp drawn with (zero, one minus source alpha) erases the canvas where
// the stamp is opaque; a mask layer drawn with (one minus destination alpha,
// one) then fills what the erasing left less than opaque. The spa's sponge
// draws its whole mask after every stamp, a few hundred times per finger move.
//
// Why clipping is exact: a mask draw only changes a pixel whose alpha is
// below one, and never lowers alpha or colour. So every pixel either changes
// on a draw or is left alone by it and by every later draw until something
// lowers its alpha again, and each changing draw raises its alpha by at least
// one step of 255 (a premultiplied colour cannot grow while its alpha stays).
// After 255 draws of the mask since it was last erased a pixel is settled.
// Only erasing stamps lower alpha (and clears, after which the face copy is
// drawn again before the mask). We keep the boxes of the stamps that are not
// yet settled and draw the mask clipped to their bounding box: outside it
// every pixel is settled, so the clipped draw writes exactly the pixels the
// whole draw would. Whether the face copy leaves pixels under the mask less
// than opaque is checked once from the pictures; if it does, the mask's whole
// box counts as unsettled after every copy.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref_counted.h"
#include "engine/scene/sprite.h"

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

namespace paint {

class EraseCanvas {
 public:
  // Mask draws after which an erased pixel is surely settled.
  static constexpr int kSettleDraws = 255;

  EraseCanvas();
  ~EraseCanvas();
  EraseCanvas(const EraseCanvas&) = delete;
  EraseCanvas& operator=(const EraseCanvas&) = delete;

  void attach(engine::RenderTexture* canvas) { canvas_ = canvas; }
  // Off: every mask is drawn whole (the reference the clipped drawing must match).
  void setClipping(bool on) { clipping_ = on; }
  bool clipping() const { return clipping_; }

  // Draws one erase stamp of "Brush_100.png" centred on `position` (placed
  // like the nodes drawn into the canvas); the canvas must be open. Stamps that cannot reach the canvas
  // are not drawn.
  void stamp(engine::Vec2 position);
  // The same with a stamp of the scene's own (a brush tip with its scale
  // and colour), drawn where it stands.
  void stampWith(engine::Node* tip);
  // Draws `mask` whole (a hidden mask draws nothing).
  void drawMask(engine::Sprite* mask);
  // Draws `mask` where it can still change a pixel; used for the mask drawn
  // after every stamp. One mask per canvas uses this.
  void drawMaskSettling(engine::Sprite* mask);

  // The canvas was cleared to transparent.
  void cleared();
  // The face copy `cover` was drawn into the canvas; `mask` will be drawn
  // after the stamps that follow.
  void copiedUnder(const engine::Sprite* cover, const engine::Sprite* mask);

  // Counters for tools: mask draws made whole, clipped and skipped.
  struct Stats {
    long whole = 0, clipped = 0, skipped = 0;
  };
  const Stats& stats() const { return stats_; }
  size_t unsettledBoxes() const { return unsettled_.size(); }

 private:
  struct Unsettled {
    engine::Rect box;
    int drawsLeft;
  };
  struct Releaser {
    void operator()(engine::RefCounted* object) const { object->release(); }
  };
  void settleLater(const engine::Rect& box);

  engine::RenderTexture* canvas_ = nullptr;
  // Made at the first stamp and reused for every dab: the renderer copies
  // its quad as it is drawn. Never in the scene graph; this is its one owner.
  std::unique_ptr<engine::Sprite, Releaser> stamp_;
  bool clipping_ = true;
  std::vector<Unsettled> unsettled_;
  int coverChecked_ = 0;  // 0 unknown, 1 the copy is opaque under the mask, -1 it is not
  Stats stats_;
};

// The box around the given nodes in their parent's space (the ones missing
// are left out; an empty box at the origin when all are): the part a paint
// canvas must cover to hold every one of them.
engine::Rect boxAround(const std::vector<const engine::Node*>& nodes);

// True when every pixel that `mask` can colour lies where `cover` is fully
// opaque (both sprites children of the same parent, unrotated). Reads both
// pictures from the assets.
bool coverIsOpaqueUnderMask(const engine::Sprite* cover, const engine::Sprite* mask);

}  // namespace paint
