// Pictures the tests build in memory.
#pragma once

#include <cstdint>

#include "engine/render/image.h"

namespace testing_support {

// A w x h picture of one straight-alpha colour.
inline engine::Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  engine::Image img{w, h, false, {}};
  img.pixels.reserve(static_cast<size_t>(w) * h * 4);
  for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {r, g, b, a});
  return img;
}

}  // namespace testing_support
