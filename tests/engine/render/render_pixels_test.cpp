// The renderer's shortcuts (skipping transparent pictures, trimming quads to
// the visible texels, opaque pictures unblended, nearest sampling of texels
// drawn one to one, the plain shader, atlas pages) against whole-quad drawing
// of pictures in their own textures: the same pixels within 2/255, over a
// table of flips, scales, turns, opacities, tints, blends and canvas sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// A soft blob of changing colour inside a transparent frame.
Image blob() {
  const int w = 40, h = 30;
  Image img{w, h, false, std::vector<uint8_t>(w * h * 4, 0)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The centre (22, 13) is off the middle of the 40 by 30 picture, so the transparent margins
      // differ from side to side and trimming that ignored a flip would cut into visible texels.
      float dx = (x - 22.0f) / 11.0f, dy = (y - 13.0f) / 8.0f;
      // Alpha is full within 0.4 of the ellipse's radii and fades to zero at 1.4 of them. Across,
      // that is 15.4 texels from x = 22, so columns 0..6 and 38..39 are empty; down, 11.2 texels
      // from y = 13 leave rows 0..1 and 25..29 empty.
      float a = std::clamp(1.4f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      uint8_t* p = &img.pixels[(y * w + x) * 4];
      p[0] = static_cast<uint8_t>(60 + x * 4), p[1] = static_cast<uint8_t>(200 - y * 5), p[2] = 140;
      p[3] = static_cast<uint8_t>(a * 255);
    }
  return img;
}

// Alpha keeps the 255 of the fill, so the whole picture is opaque. Red follows x and green follows
// y, so a flip or a shift by one texel changes the colours.
Image solid() {
  const int w = 24, h = 20;
  Image img{w, h, false, std::vector<uint8_t>(w * h * 4, 255)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.pixels[(y * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 10), p[1] = static_cast<uint8_t>(y * 12),
      p[2] = static_cast<uint8_t>((x ^ y) * 9);
    }
  return img;
}

// A panel: opaque inside, with a soft rim six texels wide, colours changing
// everywhere so a texel out of place shows.
Image panel() {
  const int n = 120;
  Image img{n, n, false, std::vector<uint8_t>(n * n * 4)};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* p = &img.pixels[(y * n + x) * 4];
      // Distance in texels to the nearest side, 0 for the outermost ring.
      const int edge = std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
      p[0] = static_cast<uint8_t>(x * 2 + 20), p[1] = static_cast<uint8_t>(220 - y * 2),
      p[2] = static_cast<uint8_t>((x * y) % 251);
      // The rim's alpha climbs 0, 40, 80, 120, 160, 200 inwards, then stays 255. Texels 6..113 are
      // therefore opaque, 108 each way.
      p[3] = static_cast<uint8_t>(edge >= 6 ? 255 : edge * 40);
    }
  return img;
}

// What the shapes are drawn over: colour and alpha that vary, so erasing and
// masking have something to change.
Image backdrop() {
  const int n = 128;
  Image img{n, n, false, std::vector<uint8_t>(n * n * 4)};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* p = &img.pixels[(y * n + x) * 4];
      p[0] = static_cast<uint8_t>(x * 2), p[1] = 90, p[2] = static_cast<uint8_t>(y * 2);
      // Runs from 60 at the first texel to 60 + 127 + 63 = 250 at the last, so the backdrop is
      // partly transparent everywhere and blends that change the target's alpha have something to
      // act on.
      p[3] = static_cast<uint8_t>(std::min(255, 60 + x + y / 2));
    }
  return img;
}

// The images are taken by value because premultiplying changes them in place. Comparing
// premultiplied values weighs colour by its alpha, so differing colour under zero alpha does not
// count.
int maxDifference(Image a, Image b) {
  a.premultiply();
  b.premultiply();
  int worst = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    worst = std::max(worst, std::abs(a.pixels[i] - b.pixels[i]));
  return worst;
}

}  // namespace

// Holds each test picture twice in the texture cache, under "@own" and "@atlas" names, and draws a
// shape onto a canvas in either mode. One flag to draw() picks both the renderer's mode and the
// copy, so a comparison covers the shortcuts and the atlas together.
class ShortcutPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here keeps the test body from running, but TearDown still runs, with both canvases
    // null; hence its checks.
    if (!gl.context) GTEST_SKIP() << "no EGL context on this machine";
    TextureCache& t = gl.director->textures();
    for (bool atlas : {false, true}) {
      std::string suffix = atlas ? "@atlas" : "@own";
      t.fromImage("blob" + suffix, blob(), atlas);
      t.fromImage("solid" + suffix, solid(), atlas);
      t.fromImage("panel" + suffix, panel(), atlas);
      t.fromImage("empty" + suffix, Image{16, 16, false, std::vector<uint8_t>(16 * 16 * 4, 0)}, atlas);
    }
    t.fromImage("backdrop", backdrop());
    // The fixture takes a reference of its own on each canvas, balanced by the release in
    // TearDown.
    target = RenderTexture::create(128, 128);
    target->retain();
    // A canvas as a picture source: the blob drawn into it, bottom row first.
    source = RenderTexture::create(48, 40);
    source->retain();
    // Drawn once, before either pass, so both passes sample the same canvas texels.
    source->beginWithClear({0, 0, 0, 0});
    Sprite* s = Sprite::create("blob@own");
    s->setPosition(24, 20);
    source->drawNode(s);
    source->end();
  }
  void TearDown() override {
    if (target) target->release();
    if (source) source->release();
  }

  // The tables fill this by position, so a new or moved field means changing every row. The
  // picture is named without its suffix, which draw() adds.
  struct Shape {
    const char* name;
    const char* picture;  // "canvas" for the canvas source
    float x, y, scale, rotation;
    bool flipX, flipY;
    uint8_t opacity;
    Color3B colour;
    BlendFunc blend;
  };

  // Clears the canvas, draws the backdrop and then the shape, and reads the result back. A null
  // shape gives the backdrop alone.
  Image draw(const Shape* shape, bool shortcuts) {
    // Set before the first sprite, so the backdrop is drawn in the same mode as the shape.
    gl.director->renderer().setShortcuts(shortcuts);
    std::string suffix = shortcuts ? "@atlas" : "@own";
    target->beginWithClear({0, 0, 0, 0});
    Sprite* back = Sprite::create("backdrop");
    back->setAnchor({0, 0});
    target->drawNode(back);
    if (shape) {
      // The canvas source has no atlas copy: both passes read the same texture and only the
      // renderer's mode differs.
      Sprite* s = std::string(shape->picture) == "canvas" ? Sprite::createWithTexture(source->texture())
                                                          : Sprite::create(shape->picture + suffix);
      s->setPosition(shape->x, shape->y);
      s->setScale(shape->scale);
      s->setRotation(shape->rotation);
      s->setFlippedX(shape->flipX);
      s->setFlippedY(shape->flipY);
      s->setOpacity(shape->opacity);
      s->setColor(shape->colour);
      s->setBlendFunc(shape->blend);
      target->drawNode(s);
    }
    target->end();
    Image img = target->readPixels();
    // The setting outlives this call, so it is switched back on for whatever draws next.
    gl.director->renderer().setShortcuts(true);
    return img;
  }

  // TearDown runs before members are destroyed, so the canvases are released while the engine
  // still exists.
  testing_support::GlEngine gl{128, 128};
  RenderTexture* target = nullptr;
  RenderTexture* source = nullptr;
};

TEST_F(ShortcutPixels, ShortcutsGiveTheSamePixelsAsWholeQuads) {
  const Color3B white{255, 255, 255}, rose{255, 150, 200};
  const Shape shapes[] = {
      {"blob on whole pixels", "blob", 64, 64, 1, 0, false, false, 255, white, blend::kPremultiplied},
      {"blob between pixels, enlarged and turned", "blob", 63.3f, 60.7f, 1.7f, 30, false, false, 255, white,
       blend::kPremultiplied},
      {"blob flipped both ways, shrunk", "blob", 50, 70, 0.6f, 0, true, true, 255, white, blend::kPremultiplied},
      {"blob flipped across, turned", "blob", 64, 64, 1.2f, -75, true, false, 255, white, blend::kPremultiplied},
      {"blob faded and tinted", "blob", 64, 64, 1.3f, 10, false, false, 120, rose, blend::kPremultiplied},
      {"blob erasing", "blob", 64, 64, 2, 0, false, false, 255, white, blend::kErase},
      {"blob erasing, turned", "blob", 60.5f, 64, 1.5f, 45, false, true, 255, white, blend::kErase},
      {"blob masking", "blob", 64, 64, 2, 0, false, false, 255, white, blend::kMask},
      {"blob masking, faded", "blob", 64, 64, 1.4f, 20, true, false, 160, white, blend::kMask},
      {"blob added", "blob", 64, 64, 1.5f, 0, false, false, 255, white, blend::kAdditive},
      {"opaque on whole pixels", "solid", 64, 64, 1, 0, false, false, 255, white, blend::kPremultiplied},
      {"opaque turned and enlarged", "solid", 64.4f, 63.2f, 2.3f, 45, false, false, 255, white, blend::kPremultiplied},
      {"opaque flipped, shrunk", "solid", 64, 64, 0.7f, 0, true, true, 255, white, blend::kPremultiplied},
      {"opaque faded", "solid", 64, 64, 1, 0, false, false, 200, white, blend::kPremultiplied},
      {"opaque tinted", "solid", 64, 64, 1, 0, false, false, 255, rose, blend::kPremultiplied},
      {"opaque erasing", "solid", 64, 64, 2, 0, false, false, 255, white, blend::kErase},
      {"opaque masking", "solid", 64, 64, 2, 15, false, false, 255, white, blend::kMask},
      {"blob over the left edge", "blob", -8, 70, 1, 0, false, false, 255, white, blend::kPremultiplied},
      {"opaque over a corner, turned", "solid", 124, 126, 1.5f, 20, false, false, 255, white, blend::kPremultiplied},
      {"empty picture", "empty", 64, 64, 3, 0, false, false, 255, white, blend::kPremultiplied},
      {"empty picture masking", "empty", 64, 64, 3, 0, false, false, 255, white, blend::kMask},
      {"canvas on whole pixels", "canvas", 64, 64, 1, 0, false, false, 255, white, blend::kPremultiplied},
      {"canvas flipped and enlarged", "canvas", 64, 60, 1.5f, 0, false, true, 255, white, blend::kPremultiplied},
      {"canvas turned, faded", "canvas", 62.5f, 64, 1.2f, 60, true, false, 150, white, blend::kPremultiplied},
      {"canvas erasing", "canvas", 64, 64, 2, 0, false, false, 255, white, blend::kErase},
  };
  // The bare backdrop is the reference for whether a shape left any mark. Without it, two passes
  // that both drew nothing would agree and pass.
  Image backOnly = draw(nullptr, false);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    Image whole = draw(&shape, false);
    Image fast = draw(&shape, true);
    EXPECT_LE(maxDifference(whole, fast), 2);
    bool empty = std::string(shape.picture) == "empty";
    // The shape really drew (or, empty, really left everything alone).
    EXPECT_EQ(maxDifference(whole, backOnly) == 0, empty);
  }
}

// Large enough on the canvas to pay, the panel's centre is drawn unblended
// and its rim blended, in five pieces that must meet without a seam.
TEST_F(ShortcutPixels, APanelSplitIntoAnOpaqueCentreAndBlendedEdgesLooksWhole) {
  // Doubled, the 120 texel panel is 240 pixels wide and needs a larger canvas. The old one is
  // released before its pointer is replaced, and TearDown releases the new one. The backdrop
  // covers only 128 by 128 of it, so the panel also crosses onto cleared, transparent canvas.
  target->release();
  target = RenderTexture::create(256, 256);
  target->retain();
  const Color3B white{255, 255, 255}, rose{255, 150, 200};
  // The scales stay near two because the centre is split off only when it covers enough pixels to
  // be worth a draw of its own.
  const Shape shapes[] = {
      {"on whole pixels, doubled", "panel", 128, 128, 2, 0, false, false, 255, white, blend::kPremultiplied},
      {"between pixels", "panel", 127.3f, 129.6f, 2.1f, 0, false, false, 255, white, blend::kPremultiplied},
      {"flipped both ways", "panel", 128, 128, 1.95f, 0, true, true, 255, white, blend::kPremultiplied},
      {"turned", "panel", 128.5f, 127, 1.9f, 30, false, true, 255, white, blend::kPremultiplied},
      {"tinted", "panel", 128, 128, 2, 0, false, false, 255, rose, blend::kPremultiplied},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    Image whole = draw(&shape, false);
    // Reset after the whole-quad pass, so the figures below belong to the shortcut pass alone.
    gl.director->renderer().resetStats();
    Image fast = draw(&shape, true);
    // The pixel comparison would also pass if the panel were never split, so the split is checked
    // by count. Doubled, the 108 opaque texels less one of margin on each side give 106 * 2 = 212
    // pixels a side, or 44944, above the bound of 32400.
    EXPECT_GT(gl.director->renderer().stats().opaquePixels, 180 * 180) << "the centre went unblended";
    EXPECT_LE(maxDifference(whole, fast), 2);
  }
}

// Uses the picture that is opaque right up to its border, where a neighbour's texels bleeding in
// from the page would show. At 3.7 its 24 texels cover 88.8 pixels, so its edges fall between
// pixels.
TEST_F(ShortcutPixels, AtlasPicturesAtTheirEdgesLookLikeTheirOwnTextures) {
  // Enlarged by a fraction, linear sampling reaches the edge texels' neighbours.
  for (float scale : {1.0f, 2.5f, 3.7f}) {
    SCOPED_TRACE(scale);
    Shape s{"opaque edge", "solid", 64, 64, scale, 0, false, false, 255, {255, 255, 255}, blend::kPremultiplied};
    // C++ leaves open which argument is evaluated first. Either order works, since each draw()
    // sets its own mode and clears the canvas.
    EXPECT_LE(maxDifference(draw(&s, false), draw(&s, true)), 2);
  }
}
