// The painting module on a real GL canvas: stamps erase where they land and
// nowhere else, stamps that cannot reach the canvas draw nothing, the mask
// drawn clipped to the unsettled stamps gives exactly the bytes of the whole
// mask drawn after every stamp, and the face copy is found opaque under the
// foam from the pictures.
#include "scenes/paint/erase_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/build_table.h"
#include "engine/core/file_system.h"
#include "engine/render/gpu.h"
#include "engine/render/image.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// A window-sized canvas holding a face copy, with a foam mask over the face,
// as the spa paints it. Design points, bottom-left origin.
struct Painting {
  testing_support::GlEngine gl{768, 1024};
  RenderTexture* canvas = nullptr;
  Sprite* face = nullptr;
  Sprite* foam = nullptr;
  paint::EraseCanvas eraser;

  // `part`: the canvas covers only that part of the window, as the scenes make it.
  explicit Painting(bool clipping, const Rect* part = nullptr) {
    files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
    if (!gl.context) return;
    canvas = canvasOver({768, 1024}, {384, 512}, part);
    face = Sprite::create("spa_character.png");
    foam = Sprite::create("sop_mask.png");
    if (!canvas || !face || !foam) return;
    for (RefCounted* kept :
         {static_cast<RefCounted*>(canvas), static_cast<RefCounted*>(face), static_cast<RefCounted*>(foam)})
      kept->retain();
    face->setPosition(370, 480);
    foam->setPosition(380, 610);
    foam->setBlendFunc(blend::kMask);
    eraser.attach(canvas);
    eraser.setClipping(clipping);
    canvas->begin();
    canvas->drawNode(face);
    canvas->end();
    gl.director->flush();
    eraser.copiedUnder(face, foam);
  }
  ~Painting() {
    for (RefCounted* kept :
         {static_cast<RefCounted*>(canvas), static_cast<RefCounted*>(face), static_cast<RefCounted*>(foam)})
      if (kept) kept->release();
  }
  bool ready() const { return canvas && face && foam; }

  // One stroke: a stamp and the settling mask at every point.
  void stroke(const std::vector<Vec2>& points) {
    canvas->begin();
    for (Vec2 p : points) {
      eraser.stamp(p);
      eraser.drawMaskSettling(foam);
    }
    canvas->end();
    gl.director->flush();
  }
  const uint8_t* at(const Image& image, int x, int y) const { return image.at(x, image.height - 1 - y); }
};

std::vector<Vec2> sweep(Vec2 from, Vec2 to, int stamps) {
  std::vector<Vec2> points;
  for (int k = 0; k < stamps; ++k) points.push_back(from + (to - from) * (static_cast<float>(k) / stamps));
  return points;
}

Image decodeAsset(const std::string& name) {
  auto bytes = files().readAsset(name);
  if (!bytes) return {};
  auto image = decodePng(bytes->data(), bytes->size(), name);
  return image ? *image : Image{};
}

Image paintSession(bool clipping, paint::EraseCanvas::Stats* stats, const Rect* part = nullptr) {
  Painting p(clipping, part);
  if (!p.ready()) return {};
  p.stroke(sweep({300, 520}, {460, 700}, 300));
  p.stroke(sweep({460, 700}, {300, 700}, 40));
  p.stroke({{420, 640}, {420, 640}, {421, 641}});
  if (stats) *stats = p.eraser.stats();
  return p.canvas->readPixels();
}

}  // namespace

TEST(EraseCanvas, ClippedMaskDrawingGivesExactlyThePixelsOfTheWholeMask) {
  paint::EraseCanvas::Stats whole, clipped;
  Image reference = paintSession(false, &whole);
  if (reference.empty()) GTEST_SKIP() << "no EGL context";
  Image cheap = paintSession(true, &clipped);
  ASSERT_EQ(cheap.pixels.size(), reference.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < reference.pixels.size(); ++i) differing += reference.pixels[i] != cheap.pixels[i];
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(whole.whole, 343);
  EXPECT_GT(clipped.clipped, 300) << "the cheap path really clipped";
  EXPECT_EQ(clipped.whole, 0);
}

// A canvas over the face alone holds the window-sized canvas's texels there
// (stamps, the clipped masks and the copy all land in its own space), and
// the window-sized one holds nothing outside that part. Parts off the whole
// point, and one reaching past the window's edge, which is held to it.
TEST(EraseCanvas, ACanvasOverAPartHoldsTheWindowSizedCanvasTexelsThere) {
  Image whole = paintSession(true, nullptr);
  if (whole.empty()) GTEST_SKIP() << "no EGL context";
  for (Rect part : {Rect{60.4f, 60.7f, 620, 840}, Rect{210, 360, 340, 500}, Rect{-40, 100.5f, 600, 1000}}) {
    SCOPED_TRACE(testing::Message() << part.minX() << "," << part.minY());
    Painting p(true, &part);
    ASSERT_TRUE(p.ready());
    const Vec2 o = p.canvas->drawOrigin();
    EXPECT_LE(o.x, std::max(part.minX(), 0.0f));
    EXPECT_GE(o.x + p.canvas->contentSize().width, std::min(part.maxX(), 768.0f));
    EXPECT_LE(o.y + p.canvas->contentSize().height, 1024.0f);
    p.stroke(sweep({300, 520}, {460, 700}, 300));
    p.stroke(sweep({460, 700}, {300, 700}, 40));
    p.stroke({{420, 640}, {420, 640}, {421, 641}});
    const Image small = p.canvas->readPixels();
    ASSERT_EQ(small.width, static_cast<int>(p.canvas->contentSize().width));
    // Shown where the window-sized canvas's same texels were.
    const Rect shown = p.canvas->boundingBox();
    EXPECT_FLOAT_EQ(shown.minX() - o.x, 0);
    EXPECT_FLOAT_EQ(shown.minY() - o.y, 0);
    size_t differing = 0, paintedOutside = 0;
    for (int y = 0; y < whole.height; ++y)
      for (int x = 0; x < whole.width; ++x) {
        const int sx = x - static_cast<int>(o.x), sy = y - static_cast<int>(o.y);
        const uint8_t* w = p.at(whole, x, y);
        if (sx < 0 || sy < 0 || sx >= small.width || sy >= small.height) {
          paintedOutside += w[3] != 0 && part.size.width == 620;
          continue;
        }
        const uint8_t* s = p.at(small, sx, sy);
        differing += w[0] != s[0] || w[1] != s[1] || w[2] != s[2] || w[3] != s[3];
      }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(paintedOutside, 0u);
  }
}

TEST(EraseCanvas, AStampErasesWhereItLandsAndOneBeyondTheCanvasDrawsNothing) {
  Painting p(true);
  if (!p.ready()) GTEST_SKIP() << "no EGL context";
  p.foam->setVisible(false);  // a hidden mask draws nothing: the stamps alone show
  const int before = p.gl.director->renderer().stats().quads;
  p.stroke({{384, 700}, {5000, 700}, {-2000, -3000}});
  EXPECT_EQ(p.gl.director->renderer().stats().quads - before, 1) << "only the stamp on the canvas is drawn";
  EXPECT_EQ(p.eraser.unsettledBoxes(), 1u);

  // A stamp of the scene's own, drawn where it stands.
  Sprite* tip = Sprite::create("Brush_100.png");
  ASSERT_NE(tip, nullptr);
  tip->setBlendFunc(blend::kErase);
  tip->setPosition(330, 660);
  p.canvas->begin();
  p.eraser.stampWith(tip);
  p.canvas->end();
  Image image = p.canvas->readPixels();
  // The brush is all but opaque at its middle, so the face copy is all but gone there.
  EXPECT_LT(p.at(image, 384, 700)[3], 8) << "erased under the stamp";
  EXPECT_LT(p.at(image, 330, 660)[3], 8) << "erased under the scene's own stamp";
  EXPECT_EQ(p.at(image, 384, 420)[3], 255) << "the face copy elsewhere";
}

// What the clipped drawing rests on. The foam is partly transparent, so
// pixels erased by earlier stamps keep changing under later masks and every
// unsettled stamp must stay in the clip, not just the last; and the face copy
// is opaque wherever the foam can colour a pixel, so after a canvas clear
// only stamps leave work behind.
TEST(EraseCanvas, TheFoamIsPartlyTransparentAndTheFaceCopyOpaqueUnderIt) {
  Painting p(true);
  if (!p.ready()) GTEST_SKIP() << "no EGL context";
  Image foam = decodeAsset("sop_mask.png");
  ASSERT_FALSE(foam.empty());
  int soft = 0;
  for (size_t i = 3; i < foam.pixels.size(); i += 4) soft += foam.pixels[i] > 0 && foam.pixels[i] < 255;
  EXPECT_GT(soft, 1000) << "the foam picture has partly transparent pixels";
  EXPECT_TRUE(paint::coverIsOpaqueUnderMask(p.face, p.foam));
  EXPECT_FALSE(paint::coverIsOpaqueUnderMask(p.foam, p.face));
}
