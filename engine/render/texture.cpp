#include "engine/render/texture.h"

#include "engine/core/file_system.h"
#include "engine/core/log.h"

namespace engine {

Texture::Texture(GpuBackend* gpu, int width, int height, const uint8_t* pixels, std::string name)
    : gpu_(gpu), width_(width), height_(height), handle_(gpu->createTexture(width, height, pixels)),
      name_(std::move(name)) {}

Texture::~Texture() { gpu_->destroyTexture(handle_); }

std::shared_ptr<Texture> TextureCache::load(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  if (failed_.count(name)) return nullptr;
  auto bytes = files().readAsset(name);
  std::optional<Image> image;
  if (bytes) image = decodePng(bytes->data(), bytes->size(), name);
  if (!image) {
    failed_[name] = true;
    logLine("render", "picture \"%s\" unavailable; drawing nothing in its place", name.c_str());
    return nullptr;
  }
  return fromImage(name, std::move(*image));
}

std::shared_ptr<Texture> TextureCache::fromImage(const std::string& key, Image image) {
  image.premultiply();
  auto texture = std::make_shared<Texture>(gpu_, image.width, image.height, image.pixels.data(), key);
  cache_[key] = texture;
  return texture;
}

}  // namespace engine
