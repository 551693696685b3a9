#include "engine/scene/render_texture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"

namespace engine {

namespace {
std::set<RenderTexture*>& liveCanvases() {
  static std::set<RenderTexture*> canvases;
  return canvases;
}
std::vector<uint8_t> transparentPixels(int w, int h) { return std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0); }
}  // namespace

RenderTexture* RenderTexture::create(int w, int h) { return makeNode<RenderTexture>(w, h); }

void RenderTexture::recreateAll() {
  Director* director = Director::current();
  if (!director) return;
  GpuBackend& gpu = director->renderer().gpu();
  for (RenderTexture* canvas : liveCanvases()) {
    canvas->texture_->restore(Image{canvas->width_, canvas->height_, true, transparentPixels(canvas->width_, canvas->height_)});
    canvas->target_ = gpu.createTarget(canvas->texture_->handle(), canvas->width_, canvas->height_);
    canvas->setContent(false, 0, 0, 0, 0);  // the new texture is blank
  }
}

bool RenderTexture::init(int w, int h) {
  Director* director = Director::current();
  if (!director || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
    logLine("render", "cannot make a %dx%d canvas", w, h);
    return false;
  }
  width_ = w;
  height_ = h;
  GpuBackend& gpu = director->renderer().gpu();
  texture_ = std::make_shared<Texture>(&gpu, w, h, transparentPixels(w, h).data(), "canvas");
  texture_->setBottomRowFirst(true);
  target_ = gpu.createTarget(texture_->handle(), w, h);
  liveCanvases().insert(this);
  setContent(false, 0, 0, 0, 0);
  setAnchor({0.5f, 0.5f});
  setContentSize({static_cast<float>(w), static_cast<float>(h)});
  return true;
}

RenderTexture::~RenderTexture() {
  liveCanvases().erase(this);
  if (Director* director = Director::current()) {
    Renderer& renderer = director->renderer();
    // Queued work may still name this target; run it before the target goes.
    if (open_) renderer.popTarget();
    renderer.flush();
    renderer.gpu().destroyTarget(target_);
  }
}

void RenderTexture::begin() {
  if (open_) return;
  open_ = true;
  Director::current()->renderer().pushTarget(target_, {static_cast<float>(width_), static_cast<float>(height_), width_, height_});
}

// A canvas keeps track of where it was drawn on since its last clear, so that
// showing it draws only there (the rest is known to be transparent).
void RenderTexture::setContent(bool any, int x0, int y0, int x1, int y1) {
  hasContent_ = any;
  contentX0_ = std::clamp(x0, 0, width_), contentX1_ = std::clamp(x1, 0, width_);
  contentY0_ = std::clamp(y0, 0, height_), contentY1_ = std::clamp(y1, 0, height_);
  Coverage c;
  c.empty = !any || contentX0_ >= contentX1_ || contentY0_ >= contentY1_;
  c.x0 = contentX0_, c.x1 = contentX1_, c.y0 = contentY0_, c.y1 = contentY1_;
  texture_->setCoverage(c);
}

void RenderTexture::addDrawnContent() {
  Rect drawn;
  if (!Director::current()->renderer().drawnOnTarget(drawn)) return;
  // Whole texels around the quads, and one more for linear sampling at the
  // edge; held to the canvas first, since a wild move can give any float.
  auto texel = [](float v, int limit, bool up) {
    if (std::isnan(v)) return up ? limit : 0;  // unknown: assume it reaches the edge
    float t = up ? std::ceil(v) + 1 : std::floor(v) - 1;
    return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(limit)));
  };
  int x0 = texel(drawn.minX(), width_, false), x1 = texel(drawn.maxX(), width_, true);
  int y0 = texel(drawn.minY(), height_, false), y1 = texel(drawn.maxY(), height_, true);
  if (hasContent_) {
    x0 = std::min(x0, contentX0_), x1 = std::max(x1, contentX1_);
    y0 = std::min(y0, contentY0_), y1 = std::max(y1, contentY1_);
  }
  setContent(true, x0, y0, x1, y1);
}

void RenderTexture::beginWithClear(Color4F color) {
  begin();
  clearOpen(color);
}

void RenderTexture::clearOpen(Color4F color) {
  Director::current()->renderer().clear({color.r * color.a, color.g * color.a, color.b * color.a, color.a});
  // Quads queued before the clear still count at `end`: larger bounds are only slower.
  if (color.a <= 0)
    setContent(false, 0, 0, 0, 0);
  else
    setContent(true, 0, 0, width_, height_);
}

void RenderTexture::drawNode(Node* node) {
  if (!node) return;
  if (!open_) {
    logLine("render", "drawing into a canvas that is not open");
    return;
  }
  node->visit(Director::current()->renderer(), Affine::identity());
  // Current at once, so the canvas shown later in the queue sees its new texels.
  addDrawnContent();
}

void RenderTexture::end() {
  if (!open_) return;
  addDrawnContent();
  open_ = false;
  Director::current()->renderer().popTarget();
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
  Renderer& renderer = Director::current()->renderer();
  TargetHandle target = target_;
  int w = width_, h = height_;
  // The step binds the canvas itself, reads it and puts the previous binding back.
  renderer.pushTarget(target, {static_cast<float>(w), static_cast<float>(h), w, h});
  renderer.addStep([=, path = *path](GpuBackend& gpu) {
    Image image = gpu.readPixels(0, 0, w, h);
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
  Renderer& renderer = Director::current()->renderer();
  Image image;
  int w = width_, h = height_;
  renderer.pushTarget(target_, {static_cast<float>(w), static_cast<float>(h), w, h});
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
