// Real pixels on an off-screen GL ES context: canvas stamps with the three
// blend functions, batching of draw calls, frames of tens of thousands of
// quads, and saving a canvas as PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/scene/layer.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/pictures.h"

using namespace engine;

namespace {

using testing_support::solid;

// Sprites sit with their centre on (x, y), measured from the bottom left: a 16 by 16 stamp at (16,
// 16) covers 8 to 24 on both axes. The sprite comes back unretained, so it is meant to be drawn or
// added to a parent straight away.
Sprite* at(const char* picture, float x, float y, BlendFunc blend = blend::kPremultiplied) {
  Sprite* s = Sprite::create(picture);
  s->setPosition(x, y);
  s->setBlendFunc(blend);
  return s;
}

// Image rows run from the top while the tests count y from the bottom, so in a 64-high image y 16
// is row 47. The pointer reaches into img, which must outlive it, and both coordinates must lie
// inside the image.
const uint8_t* pixel(const Image& img, int x, int yFromBottom) { return img.at(x, img.height - 1 - yFromBottom); }

}  // namespace

class CanvasPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves canvas null and the test body unrun, but TearDown still runs, hence its
    // null check.
    if (!gl.context) GTEST_SKIP() << "no EGL context on this machine";
    TextureCache& t = gl.director->textures();
    t.fromImage("face.png", solid(64, 64, 200, 100, 50, 255));
    t.fromImage("stamp.png", solid(16, 16, 0, 0, 0, 255));
    t.fromImage("foam.png", solid(64, 64, 255, 255, 255, 255));
    canvas = RenderTexture::create(64, 64);
    canvas->retain();
  }
  void TearDown() override {
    if (canvas) canvas->release();
  }
  testing_support::GlEngine gl{128, 128};
  RenderTexture* canvas = nullptr;
};

TEST_F(CanvasPixels, EraseStampClearsOnlyUnderTheStamp) {
  canvas->begin();
  canvas->drawNode(at("face.png", 32, 32));
  // Only the stamp's coverage matters here, not its black colour: (16, 16) lies under it, while
  // (48, 48) lies well outside.
  canvas->drawNode(at("stamp.png", 16, 16, blend::kErase));
  canvas->end();
  Image img = canvas->readPixels();
  EXPECT_EQ(pixel(img, 16, 16)[3], 0) << "erased under the stamp";
  const uint8_t* kept = pixel(img, 48, 48);
  EXPECT_EQ(kept[3], 255);
  EXPECT_NEAR(kept[0], 200, 2);
  EXPECT_NEAR(kept[1], 100, 2);
}

TEST_F(CanvasPixels, MaskLayerFillsOnlyWhatWasErased) {
  canvas->begin();
  canvas->drawNode(at("face.png", 32, 32));
  canvas->drawNode(at("stamp.png", 16, 16, blend::kErase));
  // (one minus destination alpha, one): paints where the canvas is transparent.
  canvas->drawNode(at("foam.png", 32, 32, blend::kMask));
  canvas->end();
  Image img = canvas->readPixels();
  // Destination alpha is 0 here after the erase, so the foam is weighted by 1 and lands in full.
  const uint8_t* foam = pixel(img, 16, 16);
  EXPECT_EQ(foam[3], 255);
  EXPECT_NEAR(foam[0], 255, 2);
  EXPECT_NEAR(foam[2], 255, 2);
  // Destination alpha is 255 here, so the foam's weight is 0 and the face colour stays.
  const uint8_t* face = pixel(img, 48, 48);
  EXPECT_NEAR(face[0], 200, 2);
  EXPECT_NEAR(face[2], 50, 2);
}

TEST_F(CanvasPixels, NothingReachesTheCanvasBeforeTheQueueRuns) {
  Renderer& r = gl.director->renderer();
  canvas->begin();
  canvas->drawNode(at("face.png", 32, 32));
  canvas->end();
  EXPECT_FALSE(r.empty()) << "drawing is queued";
  r.flush();
  EXPECT_TRUE(r.empty());
  // The face is already on the canvas, so alpha 0 below shows the clear taking effect after it;
  // the other order would leave 255.
  canvas->clear({0, 0, 0, 0});
  EXPECT_EQ(pixel(canvas->readPixels(), 32, 32)[3], 0);
}

TEST_F(CanvasPixels, ANewCanvasIsTransparentWithoutUploadingItsTexels) {
  // A canvas of the same size filled and freed first, so a texture made
  // without texels may well get its memory.
  RenderTexture* used = RenderTexture::create(64, 64);
  used->retain();
  used->beginWithClear({1, 0, 0, 1});
  used->end();
  // Reading back forces the queued red clear to run before the canvas is freed.
  used->readPixels();
  used->release();
  // Sampled right before the creation and compared right after it, so no other upload can blur the
  // difference.
  const int64_t uploaded = gl.director->renderer().gpu().counts().uploadedBytes;
  RenderTexture* fresh = RenderTexture::create(64, 64);
  fresh->retain();
  EXPECT_EQ(gl.director->renderer().gpu().counts().uploadedBytes, uploaded);
  // Plain begin, without a clear, so the transparency checked below has to come from the canvas
  // itself.
  fresh->begin();
  fresh->drawNode(at("stamp.png", 8, 8));
  fresh->end();
  Image img = fresh->readPixels();
  fresh->release();
  EXPECT_EQ(pixel(img, 8, 8)[3], 255) << "the stamp drew";
  int shown = 0;
  // The stamp covers 0 to 16 on both axes, so starting at 20 keeps clear of its edge.
  for (int y = 20; y < 64; ++y)
    for (int x = 20; x < 64; ++x) shown += pixel(img, x, y)[3] != 0;
  EXPECT_EQ(shown, 0) << "texels away from the stamp are transparent";
}

TEST_F(CanvasPixels, SavedPngReadsBackWithAlpha) {
  // One folder per process: the optimised and the sanitizer runs may overlap.
  std::string dir = std::filesystem::temp_directory_path() / ("salon-render-test-" + std::to_string(getpid()));
  files().setWritableDir(dir);
  canvas->begin();
  canvas->drawNode(at("face.png", 32, 48));  // upper half only: shows orientation
  canvas->end();
  bool saved = false;
  // The callback writes to a local by reference, so the queue has to be flushed before this test
  // returns.
  canvas->saveToFile("canvas.png", true, [&](bool ok, const std::string&) { saved = ok; });
  EXPECT_FALSE(saved) << "saving is a queued step";
  gl.director->flush();
  ASSERT_TRUE(saved);
  auto bytes = FileSystem::readFile(dir + "/canvas.png");
  ASSERT_TRUE(bytes);
  auto img = decodePng(bytes->data(), bytes->size(), "canvas.png");
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 64);
  // The sprite spans y 16 to 80 from the bottom and is cut off at 64, so image rows 0 to 47 are
  // filled and 48 to 63 are empty.
  EXPECT_EQ(img->at(10, 5)[3], 255) << "top rows hold the picture";
  EXPECT_NEAR(img->at(10, 5)[0], 200, 2);
  EXPECT_EQ(img->at(10, 60)[3], 0) << "bottom rows stay transparent";
  std::filesystem::remove_all(dir);
}

TEST_F(CanvasPixels, SameTextureAndBlendShareOneDrawCall) {
  Scene* scene = Scene::create();
  for (int i = 0; i < 10; ++i) scene->addChild(at("face.png", 10.0f + i, 10));
  scene->addChild(at("stamp.png", 50, 50));                    // texture change
  scene->addChild(at("stamp.png", 60, 60, blend::kAdditive));  // blend change
  scene->addChild(at("stamp.png", 70, 70, blend::kAdditive));
  gl.director->runWithScene(scene);
  gl.director->drawScene();
  // The runs are ten faces, one stamp with the default blend and two additive stamps: 3 calls for
  // 13 quads.
  EXPECT_EQ(gl.director->renderer().stats().drawCalls, 3);
  EXPECT_EQ(gl.director->renderer().stats().quads, 13);
  Image window = gl.director->readWindow();
  EXPECT_NEAR(pixel(window, 10, 10)[0], 200, 2) << "the window shows the sprites";
}

// More quads than one submission or one 16-bit index window holds: every
// quad lands once, where it belongs, in its own colour.
TEST_F(CanvasPixels, TensOfThousandsOfQuadsAllLandInTheirPlaces) {
  // 40960 quads of four corners make 163840 vertices, well past the 65536 that a 16-bit index can
  // reach.
  const int w = 256, h = 160;
  gl.director->textures().fromImage("dot.png", solid(1, 1, 255, 255, 255, 255));
  RenderTexture* big = RenderTexture::create(w, h);
  big->retain();
  auto colour = [](int i) {
    // Red and green together identify i, as remainder and quotient by 251; the quotient peaks at
    // 163, so it fits a byte. For i = 1000 the colour is (247, 3, 216).
    return Color3B{static_cast<uint8_t>(i % 251), static_cast<uint8_t>(i / 251), static_cast<uint8_t>(i % 7 * 36)};
  };
  Node* dots = Node::create();
  for (int i = 0; i < w * h; ++i) {
    Sprite* s = Sprite::create("dot.png");
    // With the corner as anchor, each 1 by 1 dot covers exactly one texel; a centred one would
    // straddle its neighbours.
    s->setAnchor({0, 0});
    s->setPosition(static_cast<float>(i % w), static_cast<float>(i / w));
    s->setColor(colour(i));
    dots->addChild(s);
  }
  // Starting transparent makes a lost quad show up as alpha 0.
  big->beginWithClear({0, 0, 0, 0});
  big->drawNode(dots);
  big->end();
  Image img = big->readPixels();
  big->release();
  int wrong = 0;
  for (int i = 0; i < w * h; ++i) {
    const uint8_t* p = pixel(img, i % w, i / w);
    Color3B c = colour(i);
    // The match is exact, with no tolerance, because an opaque white dot takes on the tint
    // unchanged.
    if (p[0] != c.r || p[1] != c.g || p[2] != c.b || p[3] != 255) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "of " << w * h << " quads";
}
