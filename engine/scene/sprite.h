// A node that draws one picture (or a rectangle of it). Its content size
// follows the picture, also when it is given another picture later. A missing
// picture leaves an empty sprite that draws nothing (the loader logs it).
#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace engine {

class Texture;

class Sprite : public Node {
 public:
  static Sprite* create(const std::string& picture);
  static Sprite* createWithTexture(std::shared_ptr<Texture> texture);
  bool init() override { return true; }
  bool init(const std::string& picture);
  bool init(std::shared_ptr<Texture> texture);

  // Shows another picture; the content size becomes its size.
  void setPicture(const std::string& picture);
  void setTexture(std::shared_ptr<Texture> texture);
  const std::string& pictureName() const { return picture_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  bool flippedX() const { return flipX_; }
  bool flippedY() const { return flipY_; }
  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }

  void draw(Renderer& renderer, const Affine& world) override;
  const char* typeName() const override { return "Sprite"; }
  std::string fileName() const override { return picture_; }

 private:
  std::shared_ptr<Texture> texture_;
  std::string picture_;
  bool flipX_ = false, flipY_ = false;
};

// Fills the quad of `size` under `world` with `texture` and the node's colour
// and opacity (premultiplied). Shared by sprites, canvases and particles.
void drawTexturedQuad(Renderer& renderer, const Texture* texture, BlendFunc blend, const Affine& world, Size size,
                      Color3B color, uint8_t opacity, bool flipX, bool flipY);

}  // namespace engine
