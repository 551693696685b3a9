// GPU textures (premultiplied alpha) and the cache that loads pictures by
// asset name. Textures are shared: sprites hold std::shared_ptr<Texture>.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/geometry.h"
#include "engine/render/gpu.h"

namespace engine {

class Texture {
 public:
  Texture(GpuBackend* gpu, int width, int height, const uint8_t* premultipliedPixels, std::string name);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  TextureHandle handle() const { return handle_; }
  const std::string& name() const { return name_; }
  // A canvas texture holds its bottom row first (GL order), loaded pictures their top row.
  bool bottomRowFirst() const { return bottomRowFirst_; }
  void setBottomRowFirst(bool v) { bottomRowFirst_ = v; }
  // After a lost GL context: a new texture of the same size (the old handle
  // died with the context); null pixels leave it undefined.
  void recreate(const uint8_t* premultipliedPixels) { handle_ = gpu_->createTexture(width_, height_, premultipliedPixels); }

 private:
  GpuBackend* gpu_;
  int width_, height_;
  TextureHandle handle_;
  std::string name_;
  bool bottomRowFirst_ = false;
};

class TextureCache {
 public:
  explicit TextureCache(GpuBackend* gpu) : gpu_(gpu) {}
  // The picture of an asset name, loaded once. Null (with one log line per
  // name) when the file is missing or broken.
  std::shared_ptr<Texture> load(const std::string& name);
  // As load, but an empty name means "no picture" and gives null quietly.
  std::shared_ptr<Texture> loadOptional(const std::string& name) { return name.empty() ? nullptr : load(name); }
  // The texture cached under `key`, without loading anything; null if none.
  std::shared_ptr<Texture> find(const std::string& key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second;
  }
  // A texture from already-decoded pixels, cached under `key`.
  std::shared_ptr<Texture> fromImage(const std::string& key, Image image);
  void clear() {
    cache_.clear();
    failed_.clear();
    kept_.clear();
  }
  // After a lost GL context: pictures are loaded again by name, textures made
  // from pixels get their kept copy back.
  void reloadAfterContextLoss();
  size_t size() const { return cache_.size(); }

 private:
  GpuBackend* gpu_;
  std::unordered_map<std::string, std::shared_ptr<Texture>> cache_;
  std::unordered_map<std::string, bool> failed_;
  // Pixels of textures that no asset name can bring back (small: particle pictures).
  std::unordered_map<std::string, Image> kept_;
  std::shared_ptr<Texture> upload(const std::string& key, Image& image);
};

}  // namespace engine
