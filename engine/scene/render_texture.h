// An off-screen canvas: a texture that nodes can be drawn into, shown like a
// sprite where it sits in the scene.
//
// Drawing into the canvas is recorded like any other drawing: `begin` queues a
// switch to the canvas, nodes drawn with `drawNode` queue their quads, `end`
// queues the switch back. Nothing reaches the pixels until the renderer
// executes its queue (each frame, or an explicit flush). `saveToFile` is also
// a queued step, so flush after it when the file must exist right away.
//
// Coordinates: a node drawn into the canvas is placed by its own transform
// relative to its parent, less the canvas's draw origin, so a window-sized
// canvas centred in a layer lines up with the layer's other children, and a
// smaller one placed over part of the layer does when its draw origin is
// that part's corner (in the canvas's own coordinates, as the window-sized
// canvas would have them).
//
// Size: a canvas is made in design points; it holds as many texels a point
// as the picture set in use (fewer when the device cannot hold that many),
// so what is copied into it stays as sharp as the pictures. Files saved from
// it have one pixel a point, whatever the set.
//
// A canvas is made on the director's renderer and stays on its list of what
// a lost context takes: after a loss it gets a new, transparent texture and
// target of its size (what it held is gone with the context).
#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace engine {

class Texture;

class RenderTexture : public Node, private GpuResource {
 public:
  // A canvas of width x height design points, with the picture set's texels
  // a point, or `texelsPerPoint` when given (a canvas already as large as
  // the frame gains nothing from more).
  static RenderTexture* create(int width, int height, int texelsPerPoint = 0);
  bool init() override { return init(1, 1); }
  bool init(int width, int height, int texelsPerPoint = 0);

  // Opens the canvas for drawing, keeping what it holds.
  void begin();
  // Opens the canvas and clears it to `color` (straight alpha, 0..1).
  void beginWithClear(Color4F color);
  // Queues `node` and its subtree, placed by its transform within its parent.
  void drawNode(Node* node);
  void end();
  // Clears the whole canvas (opens and closes it around the clear).
  void clear(Color4F color);
  bool isOpen() const { return open_; }
  // The parent-space point that lands on the canvas's corner; zero by default.
  void setDrawOrigin(Vec2 origin) { drawOrigin_ = origin; }
  Vec2 drawOrigin() const { return drawOrigin_; }

  // Queues writing the canvas as a PNG named `fileName` in the writable
  // directory; `done` (optional) gets the result when the step runs.
  void saveToFile(const std::string& fileName, bool keepAlpha, std::function<void(bool, const std::string&)> done = {});

  // Null once the director went (the canvas then draws nothing).
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Texels, and texels a design point.
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  int pixelScale() const { return scale_; }
  // Reads the canvas now (executes the renderer's queue first), every texel.
  // Straight alpha, top row first.
  Image readPixels();

  void draw(Renderer& renderer, const Affine& world) override;
  const char* typeName() const override { return "RenderTexture"; }

 protected:
  ~RenderTexture() override;

 private:
  void remakeAfterContextLoss(GpuBackend& gpu) override;
  void rendererGone() override;
  // The texture's coverage says which texels may be other than transparent:
  // none since the last clear, or the rectangle around what was drawn.
  void markBlank();
  void markDrawn(int x0, int y0, int x1, int y1);
  void addDrawnContent();
  // Queues a clear of the open canvas.
  void clearOpen(Color4F color);

  Renderer* renderer_ = nullptr;  // the director's, while it lives
  std::shared_ptr<Texture> texture_;
  TargetHandle target_ = 0;
  // Opens the canvas's target on the renderer, in design points.
  void pushTarget();

  int width_ = 0, height_ = 0;  // texels
  int scale_ = 1;
  bool open_ = false;
  Vec2 drawOrigin_{};
};

}  // namespace engine
