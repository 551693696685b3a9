// The renderer's seam to the graphics API. The OpenGL ES 2.0 backend draws for
// real; the null backend hands out handles, draws nothing and reads back
// transparent pixels, so most tests need no GL context.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/image.h"

namespace engine {

// Blend factors are GL enum values (0 zero, 1 one, 769 one minus source
// colour, 770 source alpha, 771 one minus source alpha, 772 destination alpha,
// 773 one minus destination alpha).
struct BlendFunc {
  uint32_t src = 1, dst = 771;
  constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
  // A source of zero (a wholly transparent texel) leaves the target as it
  // was: the destination factor is then one.
  constexpr bool zeroSourceKeepsTarget() const { return dst == 1 || dst == 769 || dst == 771; }
};
namespace blend {
constexpr BlendFunc kPremultiplied{1, 771};
constexpr BlendFunc kErase{0, 771};
constexpr BlendFunc kMask{773, 1};
constexpr BlendFunc kAdditive{770, 1};
// Replaces the target's pixels: what premultiplied blending of an opaque
// picture at full opacity comes to, without the blending.
constexpr BlendFunc kOpaque{1, 0};
}  // namespace blend

// How a draw samples its texture. Nearest is only chosen where it gives the
// same pixels as linear (texels drawn one to one on whole pixels).
enum class Sampling : uint8_t { Linear, Nearest };

struct DrawMode {
  Sampling sampling = Sampling::Linear;
  // False when every vertex is white at full opacity: the texel needs no multiply.
  bool tinted = true;
};

struct Vertex {
  float x, y, u, v;
  uint8_t r, g, b, a;  // premultiplied by the node's opacity
};

// 16-bit indices address at most this many quads in one draw.
constexpr size_t kMaxQuadsPerDraw = 16384;

using TextureHandle = uint32_t;
using TargetHandle = uint32_t;  // 0 is the window

// An orthographic view of the rectangle (0, 0, width, height) in points onto a
// target of pixelWidth x pixelHeight pixels.
struct Viewport {
  float width = 0, height = 0;
  int pixelWidth = 0, pixelHeight = 0;
};

// What a backend holds and was handed, counted as it goes.
struct GpuCounts {
  int64_t textureBytes = 0;   // of the textures alive now
  int64_t uploadedBytes = 0;  // texels handed over since the backend began
};

class GpuBackend {
 public:
  virtual ~GpuBackend() = default;
  // Pixels are premultiplied RGBA8, top row first; null leaves them undefined.
  virtual TextureHandle createTexture(int width, int height, const uint8_t* pixels) = 0;
  // Replaces the rectangle (x, y, width, height) of a texture, rows top first.
  virtual void updateTexture(TextureHandle, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                             const uint8_t* /*pixels*/) {}
  virtual void destroyTexture(TextureHandle texture) = 0;
  virtual TargetHandle createTarget(TextureHandle texture, int width, int height) = 0;
  virtual void destroyTarget(TargetHandle target) = 0;

  virtual void bindTarget(TargetHandle target, const Viewport& view) = 0;
  virtual void clear(Color4F color) = 0;
  // The one way to draw: the vertices of a flush are handed over once, then
  // ranges of them are drawn, `quadCount` quads from `firstQuad` (4 vertices
  // each, corners bl, br, tl, tr). The vertices stay valid until the next upload.
  virtual void uploadVertices(const Vertex* vertices, size_t quadCount) {
    uploaded_ = vertices;
    (void)quadCount;
  }
  virtual void drawUploaded(size_t firstQuad, int quadCount, TextureHandle texture, BlendFunc blend, DrawMode mode) = 0;
  // Limits drawing and clears to `points` (in the bound target's view, origin
  // bottom left) when enabled; disabled draws everywhere again.
  virtual void setScissor(bool enabled, const Rect& points) = 0;
  // Reads the bound target: straight-alpha is not restored; rows top first.
  virtual Image readPixels(int x, int y, int width, int height) = 0;
  virtual void finish() {}
  // The context was lost and a new one is current: every handle is gone;
  // the backend makes its own objects again (textures are the owners' task).
  virtual void contextRestored() {}
  // The largest texture side the device takes; 0 when it sets none.
  virtual int maxTextureSide() const { return 0; }
  // The one limit on the side of a picture or a canvas: kMaxPictureSide,
  // lowered to what the device takes. Decoders are given it.
  const GpuCounts& counts() const { return counts_; }
  int maxPictureSide() const {
    const int device = maxTextureSide();
    return device > 0 ? std::min(device, kMaxPictureSide) : kMaxPictureSide;
  }

 protected:
  // Backends call these as textures are made, filled and freed.
  void countCreated(TextureHandle texture, int width, int height, bool filled) {
    const int64_t bytes = int64_t{4} * width * height;
    if (textureBytes_.size() <= texture) textureBytes_.resize(texture + 1, 0);
    counts_.textureBytes += bytes - textureBytes_[texture];
    textureBytes_[texture] = bytes;
    if (filled) counts_.uploadedBytes += bytes;
  }
  void countUpdated(int width, int height) { counts_.uploadedBytes += int64_t{4} * width * height; }
  void countDestroyed(TextureHandle texture) {
    if (texture >= textureBytes_.size()) return;
    counts_.textureBytes -= textureBytes_[texture];
    textureBytes_[texture] = 0;
  }
  // A lost context takes every texture with it.
  void countAllLost() {
    textureBytes_.clear();
    counts_.textureBytes = 0;
  }

  const Vertex* uploaded_ = nullptr;

 private:
  GpuCounts counts_;
  std::vector<int64_t> textureBytes_;  // by handle
};

std::unique_ptr<GpuBackend> makeNullGpuBackend();
std::unique_ptr<GpuBackend> makeGlesGpuBackend();

}  // namespace engine
