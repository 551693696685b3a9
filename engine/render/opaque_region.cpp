#include "engine/render/opaque_region.h"

#include <vector>

namespace engine {

// The largest rectangle under a histogram, row by row: each column's height
// is the run of opaque texels ending at the row, and a stack of rising
// heights finds, for every bar, how far it reaches left and right.
OpaqueRect findOpaqueInterior(const Image& image, int minSide) {
  const int w = image.width, h = image.height;
  OpaqueRect best;
  if (w <= 2 || h <= 2 || image.pixels.size() < static_cast<size_t>(w) * h * 4) return best;
  std::vector<int> height(static_cast<size_t>(w) + 1, 0), stack;
  stack.reserve(static_cast<size_t>(w) + 1);
  int64_t bestArea = 0;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) height[x] = row[x * 4 + 3] == 255 ? height[x] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      const int hx = height[x];  // height[w] stays 0 and empties the stack
      while (!stack.empty() && height[stack.back()] >= hx) {
        const int bar = height[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const int64_t area = int64_t{bar} * (x - left);
        if (area > bestArea) {
          bestArea = area;
          best = {left, y + 1 - bar, x, y + 1};
        }
      }
      stack.push_back(x);
    }
  }
  if (best.empty()) return {};
  best = {best.x0 + 1, best.y0 + 1, best.x1 - 1, best.y1 - 1};
  if (best.x1 - best.x0 < minSide || best.y1 - best.y0 < minSide) return {};
  return best;
}

}  // namespace engine
