// The renderer's seam to the graphics API. The OpenGL ES 2.0 backend draws for
// real; the null backend only counts, so most tests need no GL context.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geometry.h"
#include "engine/render/image.h"

namespace engine {

// Blend factors are GL enum values (0 zero, 1 one, 770 source alpha, 771 one
// minus source alpha, 772 destination alpha, 773 one minus destination alpha).
struct BlendFunc {
  uint32_t src = 1, dst = 771;
  constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};
namespace blend {
constexpr BlendFunc kPremultiplied{1, 771};
constexpr BlendFunc kErase{0, 771};
constexpr BlendFunc kMask{773, 1};
constexpr BlendFunc kAdditive{770, 1};
}  // namespace blend

struct Vertex {
  float x, y, u, v;
  uint8_t r, g, b, a;  // premultiplied by the node's opacity
};

using TextureHandle = uint32_t;
using TargetHandle = uint32_t;  // 0 is the window

// An orthographic view of the rectangle (0, 0, width, height) in points onto a
// target of pixelWidth x pixelHeight pixels.
struct Viewport {
  float width = 0, height = 0;
  int pixelWidth = 0, pixelHeight = 0;
};

class GpuBackend {
 public:
  virtual ~GpuBackend() = default;
  virtual bool real() const = 0;
  // Pixels are premultiplied RGBA8, top row first; null leaves them undefined.
  virtual TextureHandle createTexture(int width, int height, const uint8_t* pixels) = 0;
  virtual void destroyTexture(TextureHandle texture) = 0;
  virtual TargetHandle createTarget(TextureHandle texture, int width, int height) = 0;
  virtual void destroyTarget(TargetHandle target) = 0;

  virtual void bindTarget(TargetHandle target, const Viewport& view) = 0;
  virtual void clear(Color4F color) = 0;
  // Draws `quadCount` quads (4 vertices each, corners bl, br, tl, tr).
  virtual void drawQuads(const Vertex* vertices, int quadCount, TextureHandle texture, BlendFunc blend) = 0;
  // Limits drawing and clears to `points` (in the bound target's view, origin
  // bottom left) when enabled; disabled draws everywhere again.
  virtual void setScissor(bool enabled, const Rect& points) = 0;
  // Reads the bound target: straight-alpha is not restored; rows top first.
  virtual Image readPixels(int x, int y, int width, int height) = 0;
  virtual void finish() {}
  // The context was lost and a new one is current: every handle is gone;
  // the backend makes its own objects again (textures are the owners' task).
  virtual void contextRestored() {}
};

std::unique_ptr<GpuBackend> makeNullGpuBackend();
std::unique_ptr<GpuBackend> makeGlesGpuBackend();

}  // namespace engine
