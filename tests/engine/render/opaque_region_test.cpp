// The opaque interior found in a picture's alpha: the largest rectangle of
// texels at full opacity, less the texel of margin linear sampling needs.
#include "engine/render/opaque_region.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// A w x h picture whose alpha is `a` where `opaque(x, y)`, else 0.
template <typename F>
Image picture(int w, int h, F opaque, uint8_t a = 255) {
  Image img{w, h, true, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (opaque(x, y)) img.pixels[(static_cast<size_t>(y) * w + x) * 4 + 3] = a;
  return img;
}

}  // namespace

TEST(OpaqueRegion, TheLargestOpaqueRectangleLessAMarginTexel) {
  struct Case {
    const char* name;
    Image image;
    OpaqueRect want;  // empty: none
  };
  const Case cases[] = {
      {"opaque everywhere", picture(40, 30, [](int, int) { return true; }), {1, 1, 39, 29}},
      {"a soft frame around an opaque panel",
       picture(64, 48, [](int x, int y) { return x >= 4 && x < 60 && y >= 6 && y < 44; }),
       {5, 7, 59, 43}},
      // An L: the tall bar (10 x 60) loses to the wide foot (60 x 20).
      {"the larger arm of an L", picture(60, 60, [](int x, int y) { return x < 10 || y >= 40; }), {1, 41, 59, 59}},
      {"around a hole, the larger side",
       picture(60, 40, [](int x, int y) { return !(x == 20 && y == 20); }),
       {22, 1, 59, 39}},
      {"nearly opaque is not opaque",
       picture(
           40, 40, [](int, int) { return true; }, 254),
       {}},
      {"too thin to pay", picture(80, 80, [](int, int y) { return y >= 30 && y < 38; }), {}},
      {"transparent", picture(20, 20, [](int, int) { return false; }), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpaqueRect r = findOpaqueInterior(c.image, 8);
    EXPECT_EQ(r.empty(), c.want.empty());
    if (c.want.empty()) continue;
    EXPECT_EQ(r.x0, c.want.x0);
    EXPECT_EQ(r.y0, c.want.y0);
    EXPECT_EQ(r.x1, c.want.x1);
    EXPECT_EQ(r.y1, c.want.y1);
  }
}
