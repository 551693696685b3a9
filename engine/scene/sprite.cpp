/*
 * Shows a picture as a textured rectangle placed by the node's transform. A sprite gets its
 * texture by picture name or directly, and either way the content size is reset to the texture's
 * size, or to zero without one. Drawing hands that size, the tint, opacity and flips to
 * `drawTexturedQuad`, which builds four premultiplied vertices and queues them on the renderer.
 */
#include "engine/scene/sprite.h"

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"

namespace engine {

Sprite* Sprite::create(const std::string& picture) { return makeNode<Sprite>(picture); }

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture> texture) { return makeNode<Sprite>(std::move(texture)); }

bool Sprite::init(const std::string& picture) {
  setAnchor({0.5f, 0.5f});
  setPicture(picture);
  return true;
}

bool Sprite::init(std::shared_ptr<Texture> texture) {
  setAnchor({0.5f, 0.5f});
  setTexture(std::move(texture));
  return true;
}

void Sprite::setPicture(const std::string& picture) {
  // The name is kept even when loading gives no texture, so `pictureName` still tells what was
  // asked for.
  picture_ = picture;
  texture_ = loadPicture(picture);
  setContentSize(texture_ ? texture_->size() : Size{});
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  picture_ = texture_ ? texture_->name() : std::string();
  setContentSize(texture_ ? texture_->size() : Size{});
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
  if (!texture_) return;
  drawTexturedQuad(renderer, texture_.get(), blendFunc(), world, contentSize(), color(), opacity(), flipX_, flipY_);
}

void drawTexturedQuad(Renderer& renderer, const Texture* texture, BlendFunc blend, const Affine& world, Size size,
                      Color3B color, uint8_t opacity, bool flipX, bool flipY) {
  // Zero opacity makes all four vertex channels zero, which changes nothing under premultiplied
  // blending. Under another blend the quad may still alter the target, so it is queued.
  if (!texture || (opacity == 0 && blend == blend::kPremultiplied)) return;
  float w = size.width, h = size.height;
  // Loaded pictures keep their top row at v = 0; canvases their bottom row.
  float vTop = texture->bottomRowFirst() ? 1.0f : 0.0f;
  float vBottom = 1.0f - vTop;
  if (flipY) std::swap(vTop, vBottom);
  float uLeft = flipX ? 1.0f : 0.0f, uRight = 1.0f - uLeft;
  unsigned a = opacity;
  // Colour is scaled by opacity in whole numbers, rounding down: 200 at opacity 128 gives 25600 /
  // 255 = 100.
  uint8_t r = static_cast<uint8_t>(color.r * a / 255), g = static_cast<uint8_t>(color.g * a / 255),
          b = static_cast<uint8_t>(color.b * a / 255);
  Vec2 p0 = world.apply(Vec2{0, 0}), p1 = world.apply(Vec2{w, 0}), p2 = world.apply(Vec2{0, h}),
       p3 = world.apply(Vec2{w, h});
  Vertex quad[4] = {
      {p0.x, p0.y, uLeft, vBottom, r, g, b, static_cast<uint8_t>(a)},
      {p1.x, p1.y, uRight, vBottom, r, g, b, static_cast<uint8_t>(a)},
      {p2.x, p2.y, uLeft, vTop, r, g, b, static_cast<uint8_t>(a)},
      {p3.x, p3.y, uRight, vTop, r, g, b, static_cast<uint8_t>(a)},
  };
  renderer.addQuad(texture, blend, quad);
}

}  // namespace engine
