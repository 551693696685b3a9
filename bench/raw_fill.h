// The baseline the canvas benchmarks compare with: the same stamp and mask
// quads sent straight to the GPU backend, with no scene graph and no
// recording, into an open canvas.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/render/gpu.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/render_texture.h"

namespace bench {

struct QuadRect {
  float x, y, w, h;
};

inline void fillQuad(const QuadRect& r, engine::Vertex* out) {
  out[0] = {r.x, r.y, 0, 1, 255, 255, 255, 255};
  out[1] = {r.x + r.w, r.y, 1, 1, 255, 255, 255, 255};
  out[2] = {r.x, r.y + r.h, 0, 0, 255, 255, 255, 255};
  out[3] = {r.x + r.w, r.y + r.h, 1, 0, 255, 255, 255, 255};
}

// Each iteration draws `count` stamps (erase blend), the i-th at `firstStamp`
// moved right by i, each followed by the mask (mask blend) at `mask`: the
// quads are uploaded once and drawn one by one, as the renderer does.
inline void rawFill(benchmark::State& state, engine::Director& director, const char* stampPicture, QuadRect firstStamp,
                    const char* maskPicture, QuadRect mask, int count) {
  engine::GpuBackend& gpu = director.renderer().gpu();
  auto stamp = director.textures().load(stampPicture);
  auto maskTexture = director.textures().load(maskPicture);
  engine::RenderTexture* canvas = engine::RenderTexture::create(768, 1024);
  canvas->retain();
  std::vector<engine::Vertex> quads(static_cast<size_t>(count) * 8);
  // Bind the canvas once through the renderer, then draw directly.
  canvas->begin();
  director.flush();
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      fillQuad({firstStamp.x + static_cast<float>(i), firstStamp.y, firstStamp.w, firstStamp.h}, &quads[i * 8]);
      fillQuad(mask, &quads[i * 8 + 4]);
    }
    gpu.uploadVertices(quads.data(), quads.size() / 4);
    for (int i = 0; i < count; ++i) {
      gpu.drawUploaded(static_cast<size_t>(i) * 2, 1, stamp->handle(), engine::blend::kErase, {});
      gpu.drawUploaded(static_cast<size_t>(i) * 2 + 1, 1, maskTexture->handle(), engine::blend::kMask, {});
    }
    gpu.finish();
  }
  canvas->end();
  director.flush();
  canvas->release();
}

}  // namespace bench
