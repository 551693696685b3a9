#include "engine/scene/render_texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"

namespace engine {

namespace {
std::vector<uint8_t> transparentPixels(int w, int h) { return std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0); }
}  // namespace

RenderTexture* RenderTexture::create(int w, int h, int texelsPerPoint) {
  return makeNode<RenderTexture>(w, h, texelsPerPoint);
}

bool RenderTexture::init(int w, int h, int texelsPerPoint) {
  // Canvases are made by scene code that has no director at hand: the one
  // alive is asked once, and its renderer kept.
  Director* director = Director::current();
  const int limit = director ? director->renderer().gpu().maxPictureSide() : 0;
  if (w <= 0 || h <= 0 || w > limit || h > limit) {
    logLine("render", "cannot make a %dx%d canvas", w, h);
    return false;
  }
  int scale = texelsPerPoint > 0 ? texelsPerPoint : director->pictureSet();
  while (scale > 1 && (w > limit / scale || h > limit / scale)) --scale;
  renderer_ = &director->renderer();
  scale_ = scale;
  width_ = w * scale;
  height_ = h * scale;
  GpuBackend& gpu = renderer_->gpu();
  // Made blank by a queued clear rather than by uploading a frame of
  // transparent texels (12 MB for a canvas the size of a tall phone's screen).
  texture_ = std::make_shared<Texture>(&gpu, width_, height_, nullptr, "canvas");
  texture_->setBottomRowFirst(true);
  texture_->setContentScale(static_cast<float>(scale));
  target_ = gpu.createTarget(texture_->handle(), width_, height_);
  renderer_->addResource(this);
  pushTarget();
  renderer_->clear({0, 0, 0, 0});
  renderer_->popTarget();
  markBlank();
  setAnchor({0.5f, 0.5f});
  setContentSize({static_cast<float>(w), static_cast<float>(h)});
  return true;
}

void RenderTexture::pushTarget() {
  renderer_->pushTarget(target_,
                        {static_cast<float>(width_ / scale_), static_cast<float>(height_ / scale_), width_, height_});
}

RenderTexture::~RenderTexture() {
  if (!renderer_) return;
  renderer_->removeResource(this);
  // Queued work may still name this target; run it before the target goes.
  if (open_) renderer_->popTarget();
  renderer_->flush();
  renderer_->gpu().destroyTarget(target_);
}

void RenderTexture::remakeAfterContextLoss(GpuBackend& gpu) {
  texture_->restore(Image{width_, height_, true, transparentPixels(width_, height_)});
  target_ = gpu.createTarget(texture_->handle(), width_, height_);
  markBlank();  // the new texture is blank
}

// The director went first: the texture goes while its backend is still there.
void RenderTexture::rendererGone() {
  texture_.reset();
  renderer_ = nullptr;
}

void RenderTexture::begin() {
  if (open_) return;
  open_ = true;
  pushTarget();
}

// A canvas keeps track of where it was drawn on since its last clear, so that
// showing it draws only there (the rest is known to be transparent). Blank is
// an inside-out rectangle, so the first drawing sets the bounds.
void RenderTexture::markBlank() {
  Coverage c;
  c.empty = true;
  c.x0 = width_, c.y0 = height_, c.x1 = 0, c.y1 = 0;
  texture_->setCoverage(c);
}

void RenderTexture::markDrawn(int x0, int y0, int x1, int y1) {
  const Coverage& was = texture_->coverage();
  Coverage c;
  c.x0 = std::clamp(std::min(x0, was.x0), 0, width_), c.x1 = std::clamp(std::max(x1, was.x1), 0, width_);
  c.y0 = std::clamp(std::min(y0, was.y0), 0, height_), c.y1 = std::clamp(std::max(y1, was.y1), 0, height_);
  c.empty = c.x0 >= c.x1 || c.y0 >= c.y1;
  texture_->setCoverage(c);
}

void RenderTexture::addDrawnContent() {
  Rect drawn;
  if (!renderer_->drawnOnTarget(drawn)) return;
  // Whole texels around the quads (drawn in design points), and one more for
  // linear sampling at the edge; held to the canvas first, since a wild move
  // can give any float.
  const auto scale = static_cast<float>(scale_);
  auto texel = [scale](float v, int limit, bool up) {
    if (std::isnan(v)) return up ? limit : 0;  // unknown: assume it reaches the edge
    v *= scale;
    float t = up ? std::ceil(v) + 1 : std::floor(v) - 1;
    return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(limit)));
  };
  markDrawn(texel(drawn.minX(), width_, false), texel(drawn.minY(), height_, false), texel(drawn.maxX(), width_, true),
            texel(drawn.maxY(), height_, true));
}

void RenderTexture::beginWithClear(Color4F color) {
  begin();
  clearOpen(color);
}

void RenderTexture::clearOpen(Color4F color) {
  renderer_->clear({color.r * color.a, color.g * color.a, color.b * color.a, color.a});
  // Quads queued before the clear still count at `end`: larger bounds are only slower.
  if (color.a <= 0)
    markBlank();
  else
    markDrawn(0, 0, width_, height_);
}

void RenderTexture::drawNode(Node* node) {
  if (!node) return;
  if (!open_) {
    logLine("render", "drawing into a canvas that is not open");
    return;
  }
  node->visit(*renderer_, Affine{1, 0, 0, 1, -drawOrigin_.x, -drawOrigin_.y});
  // Current at once, so the canvas shown later in the queue sees its new texels.
  addDrawnContent();
}

void RenderTexture::end() {
  if (!open_) return;
  addDrawnContent();
  open_ = false;
  renderer_->popTarget();
}

void RenderTexture::clear(Color4F color) {
  bool wasOpen = open_;
  if (!wasOpen) begin();
  clearOpen(color);
  if (!wasOpen) end();
}

void RenderTexture::saveToFile(const std::string& fileName, bool keepAlpha,
                               std::function<void(bool, const std::string&)> done) {
  auto path = files().writablePath(fileName);
  if (!path) {
    if (done) done(false, fileName);
    return;
  }
  Renderer& renderer = *renderer_;
  int w = width_, h = height_, scale = scale_;
  // The step binds the canvas itself, reads it and puts the previous binding back.
  pushTarget();
  renderer.addStep([=, path = *path](GpuBackend& gpu) {
    // One pixel a design point, as the file has always had.
    Image image = shrunk(gpu.readPixels(0, 0, w, h), scale);
    bool ok = writePng(image, path, keepAlpha);
    if (ok) {
      logLine("render", "saved canvas to %s", path.c_str());
      files().notifyWritten(path);
    }
    if (done) done(ok, path);
  });
  renderer.popTarget();
}

Image RenderTexture::readPixels() {
  Renderer& renderer = *renderer_;
  Image image;
  int w = width_, h = height_;
  pushTarget();
  renderer.addStep([&](GpuBackend& gpu) { image = gpu.readPixels(0, 0, w, h); });
  renderer.popTarget();
  renderer.flush();
  image.unpremultiply();
  return image;
}

void RenderTexture::draw(Renderer& renderer, const Affine& world) {
  drawTexturedQuad(renderer, texture_.get(), blendFunc(), world, contentSize(), color(), opacity(), false, false);
}

}  // namespace engine
