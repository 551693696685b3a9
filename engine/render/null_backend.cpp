/*
 * A backend that draws nothing: it hands out handles and passes texture creation, updates,
 * destruction and loss to the base class's counting calls, while target, clip and draw calls do
 * nothing. Reading pixels back gives a blank picture of the size asked for.
 */
#include "engine/render/gpu.h"

namespace engine {
namespace {

class NullGpuBackend final : public GpuBackend {
 public:
  TextureHandle createTexture(int width, int height, const uint8_t* pixels) override {
    countCreated(++nextHandle_, width, height, pixels != nullptr);
    return nextHandle_;
  }
  void updateTexture(TextureHandle, int, int, int width, int height, const uint8_t*) override {
    countUpdated(width, height);
  }
  void destroyTexture(TextureHandle texture) override { countDestroyed(texture); }
  void contextRestored() override { countAllLost(); }
  // Shares the counter with textures. Counting up before use makes the first handle 1, which
  // leaves 0 for the window, as the renderer's queue uses it.
  TargetHandle createTarget(TextureHandle, int, int) override { return ++nextHandle_; }
  void destroyTarget(TargetHandle) override {}
  void bindTarget(TargetHandle, const Viewport&) override {}
  void clear(Color4F) override {}
  void drawUploaded(size_t, int, TextureHandle, BlendFunc, DrawMode) override {}
  void setScissor(bool, const Rect&) override {}
  Image readPixels(int, int, int width, int height) override {
    Image image;
    image.width = width;
    image.height = height;
    image.premultiplied = true;
    image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    return image;
  }

 private:
  uint32_t nextHandle_ = 0;
};

}  // namespace

std::unique_ptr<GpuBackend> makeNullGpuBackend() { return std::make_unique<NullGpuBackend>(); }

}  // namespace engine
