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
  return upload(name, *image);
}

std::shared_ptr<Texture> TextureCache::upload(const std::string& key, Image& image) {
  image.premultiply();
  auto texture = std::make_shared<Texture>(gpu_, image.width, image.height, image.pixels.data(), key);
  cache_[key] = texture;
  return texture;
}

std::shared_ptr<Texture> TextureCache::fromImage(const std::string& key, Image image) {
  auto texture = upload(key, image);
  kept_[key] = std::move(image);
  return texture;
}

void TextureCache::reloadAfterContextLoss() {
  int reloaded = 0;
  for (auto& [key, texture] : cache_) {
    std::optional<Image> image;
    if (auto kept = kept_.find(key); kept != kept_.end()) {
      image = kept->second;
    } else if (auto bytes = files().readAsset(key)) {
      image = decodePng(bytes->data(), bytes->size(), key);
      if (image) image->premultiply();
    }
    // The same size keeps every sprite's frame valid; a picture that changed
    // or vanished meanwhile becomes transparent.
    if (image && image->width == texture->width() && image->height == texture->height()) {
      texture->recreate(image->pixels.data());
      ++reloaded;
    } else {
      std::vector<uint8_t> clear(static_cast<size_t>(texture->width()) * texture->height() * 4, 0);
      texture->recreate(clear.data());
      logLine("render", "picture \"%s\" could not be reloaded; drawing nothing in its place", key.c_str());
    }
  }
  logLine("render", "reloaded %d of %zu pictures after the GL context was lost", reloaded, cache_.size());
}

}  // namespace engine
