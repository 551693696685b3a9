// The GL backend skips the calls that would set state it already set (the
// scissor off again, the attribute pointers after new vertex data): what
// each frame draws must still land where it should.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/gpu.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

constexpr int kSide = 16;

class GlesBackend : public ::testing::Test {
 protected:
  // A skip here also keeps the test body from running, so `gpu` is null only where nobody uses it.
  void SetUp() override {
    if (!gl.context) GTEST_SKIP() << "no EGL context on this machine";
    gpu = &gl.director->renderer().gpu();
  }

  // Every pixel of the bound target is `rgb`.
  void expectAll(const uint8_t (&rgb)[3]) {
    // Alpha is not compared. The assertion leaves this helper at the first wrong pixel, so a bad
    // frame logs one line, not 256.
    const Image img = gpu->readPixels(0, 0, kSide, kSide);
    for (size_t i = 0; i < img.pixels.size(); i += 4)
      ASSERT_TRUE(img.pixels[i] == rgb[0] && img.pixels[i + 1] == rgb[1] && img.pixels[i + 2] == rgb[2])
          << "pixel " << i / 4 << " is " << int(img.pixels[i]) << "," << int(img.pixels[i + 1]) << ","
          << int(img.pixels[i + 2]);
  }

  testing_support::GlEngine gl{kSide, kSide};
  GpuBackend* gpu = nullptr;
  const Viewport view{kSide, kSide, kSide, kSide};
};

TEST_F(GlesBackend, AScissorTurnedOffTwiceAndOnAgainClipsOnlyWhenOn) {
  gpu->bindTarget(0, view);
  gpu->setScissor(true, {0, 0, 4, 4});
  gpu->setScissor(false, {});
  // The second switch-off changes nothing and may be skipped, but the state remembered must stay
  // right: the green clear has to reach all 256 pixels, and the red one after it only the clip.
  gpu->setScissor(false, {});
  gpu->clear({0, 1, 0, 1});
  expectAll({0, 255, 0});
  gpu->setScissor(true, {0, 0, 4, 4});
  gpu->clear({1, 0, 0, 1});
  const Image img = gpu->readPixels(0, 0, kSide, kSide);
  int red = 0;
  // Each comparison adds 0 or 1, so the sum counts red pixels.
  for (size_t i = 0; i < img.pixels.size(); i += 4) red += img.pixels[i] == 255 && img.pixels[i + 1] == 0;
  EXPECT_EQ(red, 16) << "the clip's 4x4 pixels only";
  gpu->setScissor(false, {});
}

TEST_F(GlesBackend, EachFramesVerticesAreDrawnNotThePreviousOnes) {
  const uint8_t white[4] = {255, 255, 255, 255};
  const TextureHandle texture = gpu->createTexture(1, 1, white);
  gpu->bindTarget(0, view);
  gpu->clear({0, 0, 0, 1});
  const float s = kSide;
  struct Rgb {
    uint8_t c[3];
  };
  // Both rounds use the same texture and differ only in vertex colour. If the second draw still
  // read the first upload, the target would stay red instead of turning green.
  for (const Rgb& rgb : {Rgb{{255, 0, 0}}, Rgb{{0, 255, 0}}}) {
    const auto [r, g, b] = rgb.c;
    // The corners run (0,0), (s,0), (0,s), (s,s), covering the whole target, so no cleared black
    // may show through.
    const Vertex quad[4] = {
        {0, 0, 0, 0, r, g, b, 255}, {s, 0, 1, 0, r, g, b, 255}, {0, s, 0, 1, r, g, b, 255}, {s, s, 1, 1, r, g, b, 255}};
    gpu->uploadVertices(quad, 1);
    gpu->drawUploaded(0, 1, texture, blend::kOpaque, {Sampling::Nearest, true});
    expectAll(rgb.c);
  }
  gpu->destroyTexture(texture);
}

}  // namespace
