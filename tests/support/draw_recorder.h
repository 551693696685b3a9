// A GPU backend that draws nothing and keeps every draw of the renderer's
// queue with its vertices, for tests of what the scene graph records.
#pragma once

#include <vector>

#include "engine/render/gpu.h"

namespace testing_support {

struct Drawn {
  engine::TextureHandle texture;
  engine::BlendFunc blend;
  engine::DrawMode mode;
  std::vector<engine::Vertex> vertices;
};

class DrawRecorder final : public engine::GpuBackend {
 public:
  explicit DrawRecorder(std::vector<Drawn>& out) : out_(out) {}
  engine::TextureHandle createTexture(int, int, const uint8_t*) override { return ++next_; }
  void destroyTexture(engine::TextureHandle) override {}
  engine::TargetHandle createTarget(engine::TextureHandle, int, int) override { return ++next_; }
  void destroyTarget(engine::TargetHandle) override {}
  void bindTarget(engine::TargetHandle, const engine::Viewport&) override {}
  void clear(engine::Color4F) override {}
  void drawUploaded(size_t first, int count, engine::TextureHandle t, engine::BlendFunc b,
                    engine::DrawMode m) override {
    out_.push_back({t, b, m, std::vector<engine::Vertex>(uploaded_ + first * 4, uploaded_ + (first + count) * 4)});
  }
  void setScissor(bool, const engine::Rect&) override {}
  engine::Image readPixels(int, int, int, int) override { return {}; }

 private:
  std::vector<Drawn>& out_;
  uint32_t next_ = 0;
};

}  // namespace testing_support
