// The spa's canvas in real pixels: sponge strokes read back from a GL
// canvas, and a session of the spa's tools drawn with the mask clipped and
// whole (the painting module's own tests cover its logic on a bare canvas;
// here the spa's clears, face copies and mask-less shower strokes take part).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/core/file_system.h"
#include "engine/render/image.h"
#include "engine/scene/layer.h"
#include "engine/scene/render_texture.h"
#include "scenes/spa/spa.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

Image decodeAsset(const std::string& name) {
  auto bytes = files().readAsset(name);
  if (!bytes) return {};
  auto image = decodePng(bytes->data(), bytes->size(), name);
  return image ? *image : Image{};
}

// A spa running on a real GL canvas at 768 x 1024; fingers in GL design points.
struct SpaOnGl {
  testing_support::GlEngine gl{768, 1024};
  Spa* spa = nullptr;

  SpaOnGl() {
    resetSharedGameState();
    files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
    if (!gl.context) return;
    Scene* scene = Spa::createScene();
    spa = static_cast<Spa*>(scene->children().front());
    gl.director->runWithScene(scene);
    frames(0.6f);  // page 1 slides in and touches come back
  }
  ~SpaOnGl() { resetSharedGameState(); }
  Vec2 px(Vec2 p) const { return {p.x, 1024 - p.y}; }
  void down(Vec2 p) { gl.director->touchDown(0, px(p)); }
  void move(Vec2 p) { gl.director->touchMove(0, px(p)); }
  void up(Vec2 p) { gl.director->touchUp(0, px(p)); }
  void frames(float seconds) {
    for (float t = 0; t < seconds; t += 1 / 60.0f) gl.director->frame(1 / 60.0f);
  }
  // The pixel at a design point (bottom-left origin), straight alpha.
  static const uint8_t* at(const Image& image, int x, int y) { return image.at(x, image.height - 1 - y); }
  // The spa canvas's pixel at a layer point: the canvas covers only the girl,
  // and holds nothing (transparent) outside her.
  const uint8_t* onCanvas(const Image& canvas, int x, int y) const {
    static const uint8_t kNothing[4] = {};
    const Vec2 o = spa->canvas->drawOrigin();
    x -= static_cast<int>(o.x), y -= static_cast<int>(o.y);
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return kNothing;
    return at(canvas, x, y);
  }
};

constexpr Vec2 kSpongeOnPanel{170, 230};

// The mask picture's straight colour at a design point, or nothing outside it.
struct MaskPicture {
  Image image = decodeAsset("sop_mask.png");
  // The foam sits centred on (380, 610).
  const uint8_t* at(int x, int y) const {
    int tx = x - (380 - image.width / 2), ty = (610 + image.height / 2) - 1 - y;
    if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height) return nullptr;
    return image.at(tx, ty);
  }
};

TEST(SpaCanvas, SpongeStrokesOfTwoDragsLeaveFoamUnderTheFingerAndTheFaceElsewhere) {
  SpaOnGl game;
  if (!game.gl.context) GTEST_SKIP() << "no EGL context";
  // A horizontal wipe across the cheeks at y 524 (the sponge's own position
  // is the path), in two drags: the left half, then the right; the second
  // must not cover the foam of the first again.
  for (float from : {260.0f, 400.0f}) {
    game.down(kSpongeOnPanel);
    for (float x = from; x <= from + 100; x += 20) game.move({x, 524});
    game.up({from + 100, 524});
  }
  Image canvas = game.spa->canvas->readPixels();
  // Only over the girl (the face copy and the masks all lie on her), a
  // canvas of her box and its margin rather than of the window.
  const Rect girl = game.spa->findByName("character")->boundingBox(), box = game.spa->canvas->boundingBox();
  EXPECT_LE(box.minX(), girl.minX());
  EXPECT_GE(box.maxX(), girl.maxX());
  EXPECT_LE(box.minY(), girl.minY());
  EXPECT_GE(box.maxY(), girl.maxY());
  EXPECT_LT(box.size.width * box.size.height, 0.7f * 768 * 1024);
  ASSERT_EQ(canvas.width, static_cast<int>(box.size.width));
  ASSERT_EQ(canvas.height, static_cast<int>(box.size.height));
  MaskPicture foam;
  Image face = decodeAsset("spa_character.png");  // centred on (370, 480)
  ASSERT_FALSE(foam.image.empty());
  ASSERT_FALSE(face.empty());

  // Under the path, inside the foam: the foam's colour, at least as opaque as the foam.
  int foamChecked = 0;
  for (int x = 280; x <= 480; x += 10) {
    const uint8_t* want = foam.at(x, 524);
    ASSERT_NE(want, nullptr);
    if (want[3] < 200) continue;  // the eye and mouth holes of the foam
    const uint8_t* got = game.onCanvas(canvas, x, 524);
    SCOPED_TRACE(testing::Message() << "x " << x);
    EXPECT_GE(got[3], 240);  // the foam itself is 243 opaque; settled pixels reach 255
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 4);
    ++foamChecked;
  }
  EXPECT_GT(foamChecked, 10);

  // Under the first stroke, from the panel towards the face, outside the foam: erased to nothing.
  for (Vec2 p : {Vec2{180, 250}, Vec2{200, 300}}) {
    ASSERT_EQ(foam.at(static_cast<int>(p.x), static_cast<int>(p.y)), nullptr);
    EXPECT_EQ(game.onCanvas(canvas, static_cast<int>(p.x), static_cast<int>(p.y))[3], 0) << p.x << "," << p.y;
  }

  // Far from the path: the face copy, exactly the character's picture where no dirt lies.
  for (Vec2 p : {Vec2{450, 600}, Vec2{330, 660}, Vec2{384, 420}}) {
    int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const uint8_t* want = face.at(x - (370 - face.width / 2), (480 + face.height / 2) - 1 - y);
    const uint8_t* got = game.onCanvas(canvas, x, y);
    ASSERT_EQ(want[3], 255);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 1) << x << "," << y << " channel " << c;
  }
  // The copy carries the dirt, or the first stroke would wipe it off the whole face:
  // the middle of the pimple at (384, 690).
  Image pimple = decodeAsset("spa_pimple.png");
  ASSERT_FALSE(pimple.empty());
  const uint8_t* pimpleMiddle = pimple.at(pimple.width / 2, pimple.height / 2);
  ASSERT_EQ(pimpleMiddle[3], 255);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(game.onCanvas(canvas, 384, 690)[c], pimpleMiddle[c], 1) << "channel " << c;
  // Outside the girl the canvas holds nothing.
  EXPECT_EQ(game.onCanvas(canvas, 20, 1000)[3], 0);
  EXPECT_EQ(game.onCanvas(canvas, 740, 700)[3], 0);
}

// The spa as the screen draws it, read back from a canvas of the frame's size.
Image drawScreen(SpaOnGl& game) {
  RenderTexture* shot = RenderTexture::create(768, 1024, 1);
  if (!shot) return {};
  shot->setPosition(384, 512);
  shot->begin();
  shot->drawNode(game.spa);
  shot->end();
  game.gl.director->flush();
  return shot->readPixels();
}

// Over a finished foam, neither the lids of a blink nor the dust, pimples and
// stray hairs show: the screen is the same with all of them shown or hidden
// wherever the canvas is opaque, while the foam's eye holes show the lids.
TEST(SpaCanvas, ABlinkAndTheDirtLeaveAFinishedFoamAsItWas) {
  SpaOnGl game;
  if (!game.gl.context) GTEST_SKIP() << "no EGL context";
  game.down(kSpongeOnPanel);
  for (float y = 470; y <= 760; y += 70)
    for (float x = 260; x <= 520; x += 20) game.move({x, y});
  std::vector<Node*> onFace;
  for (std::string name : {"eyesClosed", "dust", "dust2a"}) onFace.push_back(game.spa->findByName(name));
  for (int i = 1; i <= 10; ++i) onFace.push_back(game.spa->findByName("pimple[" + std::to_string(i) + "]"));
  for (int i = 1; i <= 6; ++i) onFace.push_back(game.spa->findByName("browHair[" + std::to_string(i) + "]"));
  for (Node* n : onFace) ASSERT_NE(n, nullptr);
  Image canvas = game.spa->canvas->readPixels();
  auto drawWithFace = [&](bool shown) {
    for (Node* n : onFace) n->setVisible(shown);
    return drawScreen(game);
  };
  Image shut = drawWithFace(true), bare = drawWithFace(false);
  ASSERT_EQ(shut.width, 768);
  ASSERT_EQ(bare.width, 768);
  int covered = 0, changedUnderFoam = 0, changedInHoles = 0;
  for (int y = 350; y < 870; ++y)
    for (int x = 200; x < 560; ++x) {
      const uint8_t *a = SpaOnGl::at(shut, x, y), *b = SpaOnGl::at(bare, x, y);
      const bool same = a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
      if (game.onCanvas(canvas, x, y)[3] == 255) {
        ++covered;
        changedUnderFoam += !same;
      } else if (game.onCanvas(canvas, x, y)[3] == 0) {
        changedInHoles += !same;
      }
    }
  EXPECT_GT(covered, 60000) << "the foam covers the face";
  EXPECT_EQ(changedUnderFoam, 0);
  EXPECT_GT(changedInHoles, 1000) << "the shut eyes show through the foam's eye holes";
  game.up({520, 750});
}

// The same session, drawn with the mask clipped to the unsettled stamps and
// with the whole mask after every stamp, must give the same bytes.
Image playSession(bool clipping, paint::EraseCanvas::Stats* stats = nullptr) {
  SpaOnGl game;
  if (!game.gl.context) return {};
  game.spa->eraser.setClipping(clipping);
  // Short moves, one long sweep of about 300 units, and a still move.
  game.down(kSpongeOnPanel);
  for (Vec2 p :
       {Vec2{300, 520}, Vec2{310, 530}, Vec2{330, 545}, Vec2{330, 545}, Vec2{520, 780}, Vec2{470, 700}, Vec2{420, 640}})
    game.move(p);
  game.frames(0.1f);
  game.up({420, 640});
  // The shower erases without a mask; the next sponge drag must settle those pixels too.
  game.down({410, 150});
  for (Vec2 p : {Vec2{400, 420}, Vec2{430, 470}, Vec2{470, 500}}) game.move(p);
  game.up({470, 500});
  game.down(kSpongeOnPanel);
  for (Vec2 p : {Vec2{440, 600}, Vec2{445, 610}, Vec2{300, 700}, Vec2{280, 480}}) game.move(p);
  Image out = game.spa->canvas->readPixels();
  if (stats) *stats = game.spa->eraser.stats();
  game.up({280, 480});
  return out;
}

TEST(SpaCanvas, ClippedMaskDrawingMatchesTheWholeMaskAcrossTheSpasTools) {
  paint::EraseCanvas::Stats clipped;
  Image whole = playSession(false);
  if (whole.empty()) GTEST_SKIP() << "no EGL context";
  Image cheap = playSession(true, &clipped);
  ASSERT_EQ(cheap.width, whole.width);
  ASSERT_EQ(cheap.height, whole.height);
  size_t differing = 0;
  for (size_t i = 0; i < whole.pixels.size(); ++i) differing += whole.pixels[i] != cheap.pixels[i];
  EXPECT_EQ(differing, 0u);
  // The cheap path really clipped (and was not simply drawing whole masks).
  EXPECT_GT(clipped.clipped, 300);
  EXPECT_EQ(clipped.whole, 0);
}

}  // namespace
