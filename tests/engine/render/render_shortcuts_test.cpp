// What the renderer does on the way in with each quad (skipping, trimming,
// leaving out what lies beyond the edges, drawing opaque pictures unblended,
// nearest sampling, the plain shader),
// the atlas pages small pictures share, and the cache dropping a gone scene's
// pictures. The pixels these shortcuts give are compared in render_pixels_test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/ref_counted.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "tests/support/draw_recorder.h"

using namespace engine;

namespace {

using testing_support::Drawn;
using testing_support::DrawRecorder;

// A w x h picture, transparent outside the texels [x0, x1) x [y0, y1) (rows
// top first), which hold `alpha`.
Image framedPicture(int w, int h, int x0, int y0, int x1, int y1, uint8_t alpha) {
  Image img{w, h, false, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint8_t* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = 200, p[1] = 120, p[2] = 40, p[3] = alpha;
    }
  return img;
}

struct Recording : ::testing::Test {
  std::vector<Drawn> drawn;
  Director director{std::make_unique<DrawRecorder>(drawn), nullptr};
  Scene* scene = nullptr;
  void SetUp() override {
    director.setView(768, 1024, "test");
    director.setDesignResolution({768, 1024});
    TextureCache& t = director.textures();
    t.fromImage("framed.png", framedPicture(16, 16, 4, 2, 12, 10, 128));
    t.fromImage("opaque.png", framedPicture(8, 8, 0, 0, 8, 8, 255));
    t.fromImage("empty.png", framedPicture(8, 8, 0, 0, 0, 0, 0));
    // A panel: a half-transparent rim (texels 4..7 from each edge) around an opaque inside.
    Image panel = framedPicture(128, 128, 4, 4, 124, 124, 128);
    for (int y = 8; y < 120; ++y)
      for (int x = 8; x < 120; ++x) panel.pixels[(static_cast<size_t>(y) * 128 + x) * 4 + 3] = 255;
    t.fromImage("panel.png", panel);
    scene = Scene::create();
    director.runWithScene(scene);
  }
  void TearDown() override { services().releasePool.drain(); }
  // A sprite of `picture` in the scene, its bottom left corner at (x, 200).
  Sprite* place(const char* picture, float x, float scale) {
    Sprite* s = Sprite::create(picture);
    s->setAnchor({0, 0});
    s->setPosition(x, 200);
    s->setScale(scale);
    scene->addChild(s);
    return s;
  }
  // Draws one frame and returns its draws.
  std::vector<Drawn> frame() {
    drawn.clear();
    director.frame(1 / 60.0f);
    return drawn;
  }
};

float minX(const Drawn& d) {
  float m = 1e9f;
  for (const Vertex& v : d.vertices) m = std::min(m, v.x);
  return m;
}
float maxX(const Drawn& d) {
  float m = -1e9f;
  for (const Vertex& v : d.vertices) m = std::max(m, v.x);
  return m;
}

}  // namespace

TEST_F(Recording, EachQuadGetsTheCheapestDrawThatKeepsItsPixels) {
  struct Case {
    const char* name;
    const char* picture;
    float x, scale;
    uint8_t opacity;
    Color3B colour;
    BlendFunc blend;
    bool shortcuts;
    // expected
    int draws;
    BlendFunc drawnBlend;
    Sampling sampling;
    bool tinted;
    float left, right;  // of the drawn quad, in points
  };
  const Color3B white{255, 255, 255}, red{255, 0, 0};
  // clang-format off
  const Case cases[] = {
      // The framed picture's visible texels are x 4..11; a texel of margin on each side.
      {"trimmed, whole pixels", "framed.png", 100, 1, 255, white, blend::kPremultiplied, true,
       1, blend::kPremultiplied, Sampling::Nearest, false, 103, 113},
      {"trimmed, between pixels", "framed.png", 100.5f, 1, 255, white, blend::kPremultiplied, true,
       1, blend::kPremultiplied, Sampling::Linear, false, 103.5f, 113.5f},
      // Whole pixels are told apart from half ones left of the window too.
      {"trimmed, whole pixels, over the left edge", "framed.png", -3, 1, 255, white, blend::kPremultiplied, true,
       1, blend::kPremultiplied, Sampling::Nearest, false, 0, 10},
      {"trimmed, between pixels, over the left edge", "framed.png", -2.5f, 1, 255, white, blend::kPremultiplied, true,
       1, blend::kPremultiplied, Sampling::Linear, false, 0.5f, 10.5f},
      {"trimmed, doubled", "framed.png", 100, 2, 255, white, blend::kPremultiplied, true,
       1, blend::kPremultiplied, Sampling::Linear, false, 106, 126},
      {"opaque at full opacity", "opaque.png", 100, 1, 255, white, blend::kPremultiplied, true,
       1, blend::kOpaque, Sampling::Nearest, false, 100, 108},
      {"opaque, half faded", "opaque.png", 100, 1, 128, white, blend::kPremultiplied, true,
       1, blend::kPremultiplied, Sampling::Nearest, true, 100, 108},
      {"opaque, tinted red", "opaque.png", 100, 1, 255, red, blend::kPremultiplied, true,
       1, blend::kOpaque, Sampling::Nearest, true, 100, 108},
      {"opaque erasing", "opaque.png", 100, 1, 255, white, blend::kErase, true,
       1, blend::kErase, Sampling::Nearest, false, 100, 108},
      {"empty picture", "empty.png", 100, 1, 255, white, blend::kMask, true,
       0, {}, {}, {}, 0, 0},
      // A blend that writes where the source is zero: nothing may be left out.
      {"empty picture replacing the target", "empty.png", 100, 1, 255, white, blend::kOpaque, true,
       1, blend::kOpaque, Sampling::Nearest, false, 100, 108},
      {"framed picture replacing the target", "framed.png", 100, 1, 255, white, blend::kOpaque, true,
       1, blend::kOpaque, Sampling::Nearest, false, 100, 116},
      {"shortcuts off: framed", "framed.png", 100, 1, 255, white, blend::kPremultiplied, false,
       1, blend::kPremultiplied, Sampling::Linear, true, 100, 116},
      {"shortcuts off: opaque", "opaque.png", 100, 1, 255, white, blend::kPremultiplied, false,
       1, blend::kPremultiplied, Sampling::Linear, true, 100, 108},
      {"shortcuts off: empty", "empty.png", 100, 1, 255, white, blend::kMask, false,
       1, blend::kMask, Sampling::Linear, true, 100, 108},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->removeAllChildren();
    Sprite* s = place(c.picture, c.x, c.scale);
    s->setOpacity(c.opacity);
    s->setColor(c.colour);
    s->setBlendFunc(c.blend);
    director.renderer().setShortcuts(c.shortcuts);
    std::vector<Drawn> d = frame();
    ASSERT_EQ(static_cast<int>(d.size()), c.draws);
    if (c.draws == 0) continue;
    EXPECT_EQ(d[0].blend, c.drawnBlend);
    EXPECT_EQ(d[0].mode.sampling, c.sampling);
    EXPECT_EQ(d[0].mode.tinted, c.tinted);
    EXPECT_FLOAT_EQ(minX(d[0]), c.left);
    EXPECT_FLOAT_EQ(maxX(d[0]), c.right);
  }
}

// Quads that cannot cover a pixel are left out: wholly beyond the window's
// edges, or beyond the clip by more than the pixel its rounding may add.
TEST(Culling, QuadsBeyondTheWindowOrTheClipAreLeftOut) {
  struct Case {
    const char* name;
    bool clipped;  // inside the clip (20, 20, 40, 40)
    float x0, y0, x1, y1;
    bool drawn;
  };
  const Case cases[] = {
      {"inside", false, 10, 10, 20, 20, true},
      {"over the left edge", false, -5, 10, 1, 20, true},
      {"ending on the left edge", false, -5, 10, 0, 20, false},
      {"beyond the right edge", false, 100, 10, 110, 20, false},
      {"beyond the top", false, 10, 100, 20, 120, false},
      {"reaching in at the top", false, 10, 99.9f, 20, 120, true},
      {"below the bottom", false, 10, -30, 20, -0.5f, false},
      {"inside the clip", true, 30, 30, 35, 35, true},
      {"within the clip's rounding", true, 10, 30, 19.6f, 35, true},
      {"beyond the clip's left", true, 10, 30, 19.4f, 35, false},
      {"beyond the clip's right", true, 40.6f, 30, 50, 35, false},
      {"beyond the clip's top, on the screen", true, 30, 61, 35, 70, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Drawn> drawn;
    Renderer r(std::make_unique<DrawRecorder>(drawn));
    r.setWindowViewport({100, 100, 200, 200});  // half a point a pixel
    Texture t(&r.gpu(), 4, 4, nullptr, "t");
    if (c.clipped) r.pushClip({20, 20, 20, 20});
    Vertex q[4] = {{c.x0, c.y0, 0, 0, 255, 255, 255, 255},
                   {c.x1, c.y0, 1, 0, 255, 255, 255, 255},
                   {c.x0, c.y1, 0, 1, 255, 255, 255, 255},
                   {c.x1, c.y1, 1, 1, 255, 255, 255, 255}};
    r.addQuad(&t, blend::kPremultiplied, q);
    if (c.clipped) r.popClip();
    r.flush();
    EXPECT_EQ(drawn.size(), c.drawn ? 1u : 0u);
  }
}

// The panel's opaque texels are 8..119, less a texel of margin: 9..118.
TEST_F(Recording, APictureOpaqueInsideDrawsItsCentreUnblendedWhenItPays) {
  struct Case {
    const char* name;
    int panels;  // side by side
    float scale;
    uint8_t opacity;
    bool shortcuts;
    // expected: each draw's blend and quads
    std::vector<std::pair<BlendFunc, size_t>> draws;
    float centreLeft, centreRight;  // of the first draw's first quad, in points
  };
  const std::vector<Case> cases = {
      {"doubled: the centre unblended, the four edges blended",
       1,
       2,
       255,
       true,
       {{blend::kOpaque, 1}, {blend::kPremultiplied, 4}},
       118,
       338},
      {"a second panel joins the edges' batch rather than split it",
       2,
       2,
       255,
       true,
       {{blend::kOpaque, 1}, {blend::kPremultiplied, 5}},
       118,
       338},
      {"at one to one the centre is too small to pay for its draw",
       1,
       1,
       255,
       true,
       {{blend::kPremultiplied, 1}},
       103,
       225},
      {"faded, nothing is opaque", 1, 2, 200, true, {{blend::kPremultiplied, 1}}, 106, 350},
      {"shortcuts off", 1, 2, 255, false, {{blend::kPremultiplied, 1}}, 100, 356},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->removeAllChildren();
    for (int i = 0; i < c.panels; ++i) place("panel.png", 100 + 300 * i, c.scale)->setOpacity(c.opacity);
    director.renderer().setShortcuts(c.shortcuts);
    std::vector<Drawn> d = frame();
    const RenderStats& stats = director.renderer().stats();
    ASSERT_EQ(d.size(), c.draws.size());
    for (size_t i = 0; i < d.size(); ++i) {
      EXPECT_EQ(d[i].blend, c.draws[i].first) << "draw " << i;
      EXPECT_EQ(d[i].vertices.size() / 4, c.draws[i].second) << "draw " << i;
    }
    Drawn first{0, {}, {}, {d[0].vertices.begin(), d[0].vertices.begin() + 4}};
    EXPECT_FLOAT_EQ(minX(first), c.centreLeft);
    EXPECT_FLOAT_EQ(maxX(first), c.centreRight);
    // The pieces cover what the whole quad did, once: the texels 3..124 the
    // rim leaves after trimming, drawn at the scale.
    const float side = (c.shortcuts ? 122 : 128) * c.scale;
    EXPECT_NEAR(stats.opaquePixels + stats.blendedPixels, c.panels * side * side, 1) << "no pixel drawn twice";
    if (c.draws[0].first == blend::kOpaque) {
      EXPECT_NEAR(stats.opaquePixels, 220 * 220, 1);
    }
  }
}

// What a frame's quads cover and read: one pixel a point in this window.
TEST_F(Recording, PixelsAndTexelsCountWhatTheQuadsCoverOnTheTarget) {
  struct Case {
    const char* name;
    const char* picture;
    float x, scale;
    double opaque, blended, texels;
  };
  const Case cases[] = {
      {"opaque, enlarged ten times", "opaque.png", 100, 10, 6400, 0, 64},
      {"half of it beyond the left edge", "opaque.png", -40, 10, 3200, 0, 32},
      {"wholly beyond the right edge", "opaque.png", 800, 10, 0, 0, 0},
      // Trimmed to its 10 x 10 visible texels.
      {"blended, tripled", "framed.png", 100, 3, 0, 900, 100},
      {"blended, halved: four texels a pixel", "framed.png", 100, 0.5f, 0, 25, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->removeAllChildren();
    place(c.picture, c.x, c.scale);
    frame();
    const RenderStats& stats = director.renderer().stats();
    EXPECT_NEAR(stats.opaquePixels, c.opaque, 0.01);
    EXPECT_NEAR(stats.blendedPixels, c.blended, 0.01);
    EXPECT_NEAR(stats.texelsSampled, c.texels, 0.01);
  }
}

// The figures are summed when the queue runs: each draw counts with the clip
// and the target it was queued under, not those in force at the flush.
TEST_F(Recording, PixelsCountWithTheClipAndTargetTheyWereQueuedUnder) {
  Renderer& renderer = director.renderer();
  const std::shared_ptr<Texture> opaque = director.textures().find("opaque.png");
  ASSERT_TRUE(opaque);
  auto square = [](float side) {
    Vertex q[4] = {{0, 0, 0, 1, 255, 255, 255, 255},
                   {side, 0, 1, 1, 255, 255, 255, 255},
                   {0, side, 0, 0, 255, 255, 255, 255},
                   {side, side, 1, 0, 255, 255, 255, 255}};
    return std::vector<Vertex>(q, q + 4);
  };
  auto add = [&](const std::vector<Vertex>& q) {
    const Vertex corners[4] = {q[0], q[1], q[2], q[3]};
    renderer.addQuad(opaque.get(), blend::kPremultiplied, corners);
  };
  renderer.flush();
  renderer.resetStats();
  renderer.pushClip(Rect(0, 0, 50, 100));  // half of the square
  add(square(100));
  renderer.popClip();
  renderer.pushTarget(7, Viewport{64, 64, 128, 128});  // four pixels a point
  add(square(32));
  renderer.popTarget();
  add(square(100));
  renderer.flush();
  const RenderStats& stats = renderer.stats();
  EXPECT_EQ(stats.drawCalls, 3);
  EXPECT_NEAR(stats.opaquePixels, 5000 + 4096 + 10000, 0.01);
  EXPECT_NEAR(stats.texelsSampled, 32 + 64 + 64, 0.01);
}

TEST(GpuCounts, TextureMemoryAndUploadsFollowWhatIsMadeFilledAndFreed) {
  auto gpu = makeNullGpuBackend();
  const std::vector<uint8_t> pixels(16 * 8 * 4, 255);
  TextureHandle filled = gpu->createTexture(16, 8, pixels.data());
  EXPECT_EQ(gpu->counts().textureBytes, 512);
  EXPECT_EQ(gpu->counts().uploadedBytes, 512);
  TextureHandle blank = gpu->createTexture(32, 32, nullptr);
  EXPECT_EQ(gpu->counts().textureBytes, 512 + 4096);
  EXPECT_EQ(gpu->counts().uploadedBytes, 512) << "a texture made without pixels uploads nothing";
  gpu->updateTexture(blank, 2, 2, 4, 4, pixels.data());
  EXPECT_EQ(gpu->counts().uploadedBytes, 512 + 64);
  gpu->destroyTexture(filled);
  EXPECT_EQ(gpu->counts().textureBytes, 4096);
  gpu->destroyTexture(filled);
  EXPECT_EQ(gpu->counts().textureBytes, 4096) << "freed twice counts once";
  gpu->contextRestored();
  EXPECT_EQ(gpu->counts().textureBytes, 0) << "a lost context takes every texture";
}

TEST_F(Recording, TrimmedTextureCoordinatesFollowFlipsAndTheDrawnCorners) {
  // Flipped, the visible columns 3..13 of 16 are drawn from the other side: x 103..113 show u 13/16..3/16.
  Sprite* s = Sprite::create("framed.png");
  s->setAnchor({0, 0});
  s->setPosition(100, 200);
  s->setFlippedX(true);
  s->setRotation(90);  // turned quads are trimmed too
  scene->addChild(s);
  std::vector<Drawn> d = frame();
  ASSERT_EQ(d.size(), 1u);
  // The u of each corner matches where it lies along the picture's width.
  for (const Vertex& v : d[0].vertices) {
    // Turned 90 degrees clockwise about the corner: local x runs down the screen.
    float along = 200 - v.y;  // local x
    float expectedU = 1.0f - along / 16.0f;
    EXPECT_NEAR(v.u, expectedU, 1e-5f);
    EXPECT_GE(along, 3 - 1e-3f);
    EXPECT_LE(along, 13 + 1e-3f);
  }
  EXPECT_EQ(d[0].mode.sampling, Sampling::Linear) << "a turned quad is not texel-exact here";
}

TEST_F(Recording, SmallPicturesShareAnAtlasPageAndDrawInOneCall) {
  TextureCache& t = director.textures();
  auto a = t.fromImage("a-small.png", framedPicture(20, 10, 0, 0, 20, 10, 200), true);
  auto b = t.fromImage("b-small.png", framedPicture(30, 30, 0, 0, 30, 30, 200), true);
  auto big = t.fromImage("big.png", framedPicture(300, 40, 0, 0, 300, 40, 200), true);
  ASSERT_TRUE(a->inAtlas() && b->inAtlas());
  EXPECT_FALSE(big->inAtlas()) << "wider than the atlas limit";
  EXPECT_EQ(a->handle(), b->handle());
  // Each picture sits inside its page with a texel of frame around it, apart from the other.
  Rect ra = a->pageRect(), rb = b->pageRect();
  EXPECT_FLOAT_EQ(ra.size.width * a->pageWidth(), 20);
  EXPECT_FLOAT_EQ(rb.size.height * b->pageHeight(), 30);
  EXPECT_GE(ra.minX() * a->pageWidth(), 1);
  EXPECT_FALSE(ra.maxX() * a->pageWidth() + 1 > rb.minX() * b->pageWidth() - 1 &&
               ra.maxY() * a->pageHeight() + 1 > rb.minY() * b->pageHeight() - 1)
      << "frames overlap";
  for (int i = 0; i < 6; ++i) {
    Sprite* s = Sprite::createWithTexture(i % 2 ? a : b);
    s->setPosition(100.0f + 40 * i, 300);
    scene->addChild(s);
  }
  std::vector<Drawn> d = frame();
  ASSERT_EQ(d.size(), 1u) << "alternating pictures of one page batch together";
  EXPECT_EQ(d[0].vertices.size(), 24u);
  // The texture coordinates are the page's, within each picture's rectangle.
  for (size_t q = 0; q < 6; ++q) {
    Rect r = (q % 2 ? a : b)->pageRect();
    for (size_t k = 0; k < 4; ++k) {
      const Vertex& v = d[0].vertices[q * 4 + k];
      EXPECT_GE(v.u, r.minX() - 1e-6f);
      EXPECT_LE(v.u, r.maxX() + 1e-6f);
      EXPECT_GE(v.v, r.minY() - 1e-6f);
      EXPECT_LE(v.v, r.maxY() + 1e-6f);
    }
  }
}

TEST_F(Recording, CoverageOfPictures) {
  struct Case {
    const char* name;
    Image image;
    bool empty, opaque;
    int x0, y0, x1, y1;
  };
  Image additive = framedPicture(8, 8, 0, 0, 0, 0, 0);
  additive.pixels[(3 * 8 + 5) * 4] = 90;  // colour without alpha still shows when added
  additive.premultiplied = true;
  Case cases[] = {
      {"framed", framedPicture(16, 16, 4, 2, 12, 10, 128), false, false, 3, 1, 13, 11},
      {"touching the edges", framedPicture(16, 16, 0, 0, 16, 3, 255), false, false, 0, 0, 16, 4},
      {"opaque", framedPicture(8, 8, 0, 0, 8, 8, 255), false, true, 0, 0, 8, 8},
      {"empty", framedPicture(8, 8, 0, 0, 0, 0, 0), true, false, 0, 0, 0, 0},
      {"colour without alpha", additive, false, false, 4, 2, 7, 5},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image loaded = c.image;  // as a loaded picture gets it: premultiplied in the same pass
    c.image.premultiply();
    Coverage k = measureCoverage(c.image);
    for (const Coverage& got : {k, premultiplyAndMeasure(loaded)}) {
      EXPECT_EQ(got.empty, c.empty);
      EXPECT_EQ(got.opaque, c.opaque);
      if (c.empty) continue;
      EXPECT_EQ(got.x0, c.x0);
      EXPECT_EQ(got.y0, c.y0);
      EXPECT_EQ(got.x1, c.x1);
      EXPECT_EQ(got.y1, c.y1);
    }
    EXPECT_TRUE(loaded.premultiplied);
    EXPECT_EQ(loaded.pixels, c.image.pixels);
  }
}

// The loading pass premultiplies without dividing: every colour at every
// alpha must come out as Image::premultiply makes it.
TEST(PremultiplyAndMeasure, GivesImagePremultiplysTexelsForEveryColourAndAlpha) {
  Image straight{256, 256, false, {}};
  straight.pixels.resize(256 * 256 * 4);
  for (int a = 0; a < 256; ++a)
    for (int v = 0; v < 256; ++v) {
      uint8_t* p = &straight.pixels[(a * 256 + v) * 4];
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(255 - v);
      p[2] = static_cast<uint8_t>(v ^ 0x5a);
      p[3] = static_cast<uint8_t>(a);
    }
  Image expected = straight;
  expected.premultiply();
  Coverage c = premultiplyAndMeasure(straight);
  EXPECT_TRUE(straight.pixels == expected.pixels);
  EXPECT_FALSE(c.opaque);
  // Premultiplied pixels are left as they are.
  premultiplyAndMeasure(straight);
  EXPECT_TRUE(straight.pixels == expected.pixels);
}

TEST_F(Recording, ThePreviousScenesPicturesGoWhenTheSceneIsGone) {
  files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
  TextureCache& t = director.textures();
  scene->addChild(Sprite::create("Brush_100.png"));
  scene->addChild(Sprite::create("Brush1_mask.png"));
  frame();
  ASSERT_TRUE(t.find("Brush_100.png"));
  Scene* next = Scene::create();
  next->addChild(Sprite::create("Brush1_mask.png"));  // shown by both scenes
  director.replaceScene(next);
  frame();
  EXPECT_FALSE(t.find("Brush_100.png")) << "only the old scene showed it";
  EXPECT_TRUE(t.find("Brush1_mask.png"));
  EXPECT_TRUE(t.find("framed.png")) << "made from pixels, it cannot be loaded again";
  // A dropped picture loads again when asked for.
  Sprite* again = Sprite::create("Brush_100.png");
  EXPECT_TRUE(again->texture());
}

TEST_F(Recording, ACanvasShowsOnlyWhereItWasDrawnOnSinceItsLastClear) {
  RenderTexture* canvas = RenderTexture::create(64, 64);
  canvas->setPosition(200, 300);  // centred: spans x 168..232
  scene->addChild(canvas);
  EXPECT_TRUE(frame().empty()) << "a new canvas is transparent";

  canvas->begin();
  Sprite* dot = Sprite::create("opaque.png");  // 8 x 8 at x 10..18, y 20..28 of the canvas
  dot->setAnchor({0, 0});
  dot->setPosition(10, 20);
  canvas->drawNode(dot);
  canvas->end();
  std::vector<Drawn> d = frame();
  ASSERT_EQ(d.size(), 2u);  // the dot into the canvas, then the canvas
  EXPECT_FLOAT_EQ(minX(d[1]), 168 + 9);
  EXPECT_FLOAT_EQ(maxX(d[1]), 168 + 19);

  canvas->clear({1, 1, 1, 1});
  d = frame();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_FLOAT_EQ(maxX(d[0]) - minX(d[0]), 64) << "cleared to a colour, all of it shows";

  canvas->clear({0, 0, 0, 0});
  EXPECT_TRUE(frame().empty()) << "cleared to transparent, nothing shows";
}
