// Clipping: the renderer's clip commands as the GPU sees them, the batch
// rule around a clipped view, and real pixels of a sprite half outside a
// scroll view.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/ui_stage.h"

using namespace engine;

namespace {

// Writes every call that changes what gets drawn.
class RecordingGpu final : public GpuBackend {
 public:
  // Keeps a reference, not a copy: the renderer owns this backend, so the test reads the log
  // through its own vector, which has to outlive the renderer.
  explicit RecordingGpu(std::vector<std::string>& log) : log_(log) {}
  // One fixed handle will do, because draws are logged without their texture.
  TextureHandle createTexture(int, int, const uint8_t*) override { return 7; }
  void destroyTexture(TextureHandle) override {}
  TargetHandle createTarget(TextureHandle, int, int) override { return 0; }
  void destroyTarget(TargetHandle) override {}
  void bindTarget(TargetHandle t, const Viewport&) override { log_.push_back("bind " + std::to_string(t)); }
  void clear(Color4F) override { log_.push_back("clear"); }
  void drawUploaded(size_t, int n, TextureHandle, BlendFunc, DrawMode) override {
    log_.push_back("draw " + std::to_string(n));
  }
  void setScissor(bool on, const Rect& r) override {
    if (!on) {
      log_.push_back("scissor off");
      return;
    }
    char text[64];
    // Logs the lower corner and then the size. %g prints whole numbers without decimals, which
    // keeps the expected strings short.
    std::snprintf(text, sizeof text, "scissor %g %g %g %g", r.minX(), r.minY(), r.size.width, r.size.height);
    log_.push_back(text);
  }
  Image readPixels(int, int, int, int) override { return {}; }

 private:
  std::vector<std::string>& log_;
};

// A quad over every clip of the test and the whole canvas.
void quad(Renderer& r, const Texture& t) {
  Vertex v[4] = {{0, 0, 0, 0, 255, 255, 255, 255},
                 {200, 0, 1, 0, 255, 255, 255, 255},
                 {0, 200, 0, 1, 255, 255, 255, 255},
                 {200, 200, 1, 1, 255, 255, 255, 255}};
  // Texture and blend mode are the same for every quad, so only a change of clip or target can
  // split the batch.
  r.addQuad(&t, blend::kPremultiplied, v);
}

}  // namespace

TEST(Clip, NestedClipsIntersectAndACanvasInsideDrawsUnclipped) {
  // The order of these three matters: they are destroyed in reverse, so the texture goes while the
  // renderer's GPU still exists, and the log goes last.
  std::vector<std::string> log;
  Renderer r(std::make_unique<RecordingGpu>(log));
  Texture t(&r.gpu(), 4, 4, nullptr, "t");
  quad(r, t);
  r.pushClip({10, 10, 100, 100});
  quad(r, t);
  // The outer clip covers x 10..110 and y 10..110, this one x 50..150 and y 0..80. They share x
  // 50..110 and y 10..80, logged as "scissor 50 10 60 70".
  r.pushClip({50, 0, 100, 80});
  quad(r, t);
  // A new target starts with no clips of its own. The outer ones are set aside, and popTarget
  // brings back the nested scissor for the next quad.
  r.pushTarget(3, {16, 16, 16, 16});
  EXPECT_EQ(r.clipDepth(), 0u);
  quad(r, t);
  r.popTarget();
  quad(r, t);
  r.popClip();
  // Nothing is drawn between the two pops, so the outer scissor is not sent again: the log goes
  // from the nested clip straight to "scissor off".
  r.popClip();
  quad(r, t);
  // Quads may still be waiting in a batch, so the log is compared only after this.
  r.flush();
  EXPECT_EQ(log, (std::vector<std::string>{"bind 0", "scissor off", "draw 1", "scissor 10 10 100 100", "draw 1",
                                           "scissor 50 10 60 70", "draw 1", "bind 3", "scissor off", "draw 1", "bind 0",
                                           "scissor 50 10 60 70", "draw 1", "scissor off", "draw 1"}));
}

TEST(Clip, AClipBreaksTheBatchOnlyWhenSomethingIsDrawnInsideIt) {
  struct Case {
    const char* what;
    bool spriteInside;
    int drawCalls;
  };
  // All sprites share one picture. An empty view leaves the two outer ones in a single draw call;
  // a sprite inside makes three: before, within and after the clip.
  for (const Case& c : {Case{"empty view", false, 1}, Case{"sprite in the view", true, 3}}) {
    ui_test::Stage s;
    s.layer->addChild(Sprite::create("thumb.png"));
    ScrollView* view = ScrollView::create();
    view->setContentSize({100, 100});
    s.layer->addChild(view);
    if (c.spriteInside) view->addChild(Sprite::create("thumb.png"));
    s.layer->addChild(Sprite::create("thumb.png"));
    s.engine.director.drawScene();
    EXPECT_EQ(s.engine.director.renderer().stats().drawCalls, c.drawCalls) << c.what;
  }
}

TEST(ClipPixels, ASpriteHalfOutsideAScrollViewDrawsOnlyInside) {
  testing_support::GlEngine gl{128, 128};
  if (!gl.context) GTEST_SKIP() << "no EGL context on this machine";
  gl.director->textures().fromImage("red.png", ui_test::solid(32, 32, 255, 0, 0));
  gl.director->textures().fromImage("green.png", ui_test::solid(16, 16, 0, 255, 0));
  Scene* scene = Scene::create();
  ScrollView* view = ScrollView::create();
  view->setContentSize({64, 64});  // window x 32..96, y 32..96
  view->setPosition(32, 32);
  scene->addChild(view);
  Sprite* red = Sprite::create("red.png");
  // The position is relative to the view, so the centre is at 32 + 64 = 96 across and 32 + 32 = 64
  // up.
  red->setPosition(64, 32);  // x 80..112 on screen: half outside the window
  view->addChild(red);
  Sprite* after = Sprite::create("green.png");  // drawn after the view, outside it
  after->setPosition(112, 112);
  scene->addChild(after);
  gl.director->runWithScene(scene);
  gl.director->drawScene();
  Image img = gl.director->readWindow();
  // The image's rows run from the top down while the scene's y runs up, so y is flipped: 64 from
  // the bottom is row 128 - 1 - 64 = 63.
  auto pixel = [&](int x, int yFromBottom) { return img.at(x, img.height - 1 - yFromBottom); };
  EXPECT_EQ(pixel(84, 64)[0], 255) << "inside the window";
  // The window's x 32..96 means pixel columns 32 to 95. Checking 95 and 96 catches a clip that is
  // off by one.
  EXPECT_EQ(pixel(95, 64)[0], 255) << "last column inside";
  EXPECT_EQ(pixel(96, 64)[0], 0) << "first column outside";
  // The sprite reaches to x 112, so without the clip this pixel would be red.
  EXPECT_EQ(pixel(108, 64)[0], 0) << "outside the window";
  EXPECT_EQ(pixel(112, 112)[1], 255) << "the clip ends with the view";
}
