// The sprite peer's scene through the engine, shared by the native and the
// browser bunnymark: N bouncing 32x32 sprites of one picture, as Sprites in a
// Scene run by the Director, with the peer's physics and picture on a
// 768x1024 frame.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace bench {

class BunnyScene {
 public:
  static constexpr int kW = 768, kH = 1024, kSize = 32;

  BunnyScene(engine::Director& director, int n) : director_(director), bunnies_(n) {
    director.setView(kW, kH, "bunnymark");
    director.setDesignResolution({kW, kH});
    auto picture = director.textures().fromImage("bunny.png", picture_());
    engine::Scene* scene = engine::Scene::create();
    std::srand(1);
    for (Bunny& b : bunnies_) {
      b.x = static_cast<float>(std::rand() % (kW - kSize));
      b.y = static_cast<float>(std::rand() % (kH - kSize));
      b.vx = (std::rand() % 1000) / 100.0f - 5;
      b.vy = (std::rand() % 1000) / 100.0f - 5;
      b.sprite = engine::Sprite::createWithTexture(picture);
      b.sprite->setAnchor({0, 0});
      scene->addChild(b.sprite);
    }
    director.runWithScene(scene);
  }

  // Moves every bunny as the peer does, then draws the frame (unfinished).
  void step() {
    for (Bunny& b : bunnies_) {
      b.x += b.vx;
      b.y += b.vy;
      b.vy += 0.25f;
      if (b.x < 0) {
        b.x = 0;
        b.vx = -b.vx;
      } else if (b.x > kW - kSize) {
        b.x = kW - kSize;
        b.vx = -b.vx;
      }
      if (b.y > kH - kSize) {
        b.y = kH - kSize;
        b.vy *= -0.85f;
        if (b.vy > -3) b.vy = -8 - (std::rand() % 6);
      } else if (b.y < 0) {
        b.y = 0;
        b.vy = 0;
      }
      // The peer's whole-pixel placement; its y runs down the screen.
      b.sprite->setPosition(static_cast<float>(static_cast<int>(b.x)),
                            static_cast<float>(kH - kSize - static_cast<int>(b.y)));
    }
    director_.frame(1 / 60.0f);
  }

 private:
  struct Bunny {
    float x, y, vx, vy;
    engine::Sprite* sprite;
  };

  // The peer's picture: a soft-edged disc with two ears, straight alpha.
  static engine::Image picture_() {
    engine::Image img{kSize, kSize, false, {}};
    img.pixels.resize(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        float dx = x - 15.5f, dy = y - 19.5f, d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(12.0f - d, 0.0f, 1.0f);
        if ((x == 9 || x == 10 || x == 21 || x == 22) && y < 10) a = 1;
        uint8_t* p = &img.pixels[(y * kSize + x) * 4];
        p[0] = 0xC0;
        p[1] = 0xE0;
        p[2] = 0xF0;
        p[3] = static_cast<uint8_t>(a * 255);
      }
    return img;
  }

  engine::Director& director_;
  std::vector<Bunny> bunnies_;
};

}  // namespace bench
