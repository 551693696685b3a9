// The make-up scene on a real GL ES context, in process: a lipstick stroke
// over the lips uncovers the new colour along the stroke only, paint of
// earlier holds stays and shows only each tool's own colour, on a 3:4 and
// a 9:16 frame (where the whole scene is squashed to 0.75), the cotton pad
// wipes the painted colours off the screen and the paint layers, and the next
// button touched while holding the lipstick puts it back as it opens the
// dress-up scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/core/file_system.h"
#include "engine/core/ref_counted.h"
#include "engine/render/image.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/ui/menu.h"
#include "platform/headless/egl_context.h"
#include "scenes/makeup/make_up.h"
#include "scenes/menus/setting_panel.h"

using namespace engine;

namespace {

struct FrameShape {
  const char* name;
  int width, height;
  bool tall;
};
// Test names carry the shape, not the struct's bytes.
void PrintTo(const FrameShape& f, std::ostream* os) { *os << f.name; }

bool near(const uint8_t* pixel, const uint8_t* colour, int tolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(pixel[c] - colour[c]) > tolerance) return false;
  return true;
}

std::string rgb(const uint8_t* p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

Node* findIn(Node* scene, const std::string& name) { return scene->findByName(name); }

}  // namespace

class MakeUpPixels : public ::testing::TestWithParam<FrameShape> {
 protected:
  void SetUp() override {
    const FrameShape& frame = GetParam();
    savedAssets = files().assetRoot();
    savedWritable = files().writableDir();
    // One directory per test: ctest runs the tests of a shape side by side, and each removes its own.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dataDir = std::filesystem::temp_directory_path() /
              ("salon-makeup-" + std::string(frame.name) + "-" + test.substr(0, test.find('/')));
    files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
    files().setWritableDir(dataDir);
    resetSharedGameState();
    isIphone5 = frame.tall;
    Isiphone5POS = frame.tall ? 168 : 0;

    context = platform::EglContext::create(frame.width, frame.height);
    if (!context) GTEST_SKIP() << "no EGL context on this machine";
    director = std::make_unique<Director>(makeGlesGpuBackend(), nullptr);
    director->setView(frame.width, frame.height, "test");
    director->setDesignResolution({768, 1024});
    director->store().open(dataDir + "/UserDefault.kv");
    director->runWithScene(makeUp::createScene());
    scene = dynamic_cast<makeUp*>(director->runningScene()->children().front());
    ASSERT_NE(scene, nullptr);
    wait(0.6f);
  }

  void TearDown() override {
    director.reset();
    services().releasePool.drain();
    context.reset();
    resetSharedGameState();
    files().setAssetRoot(savedAssets);
    if (!savedWritable.empty()) files().setWritableDir(savedWritable);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  void wait(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) director->frame(1.0f / 60);
  }

  // A point in a node's own space, in frame pixels (top-left origin).
  Vec2 onFrame(const Node* node, Vec2 local) const {
    return director->viewToFrame(director->convertToView(node->convertToWorldSpace(local)));
  }
  Vec2 centreOf(const Node* node) const {
    return onFrame(node, {node->contentSize().width / 2, node->contentSize().height / 2});
  }

  void tap(Vec2 at) {
    director->touchDown(0, at);
    director->frame(1.0f / 60);
    director->touchUp(0, at);
  }

  // Page 3, then lipstick 10, in sight below the none tile of its strip.
  void chooseLipstick10() {
    for (int turn = 0; turn < 2; ++turn) {
      tap(centreOf(scene->arrowNext));
      wait(0.7f);
    }
    ASSERT_EQ(scene->pageNo, 3);
    tap(centreOf(scene->lipstickIcon));
    Node* thumbnail = scene->itemStrip(6)->innerContainer()->childByTag(610);
    ASSERT_NE(thumbnail, nullptr);
    tap(centreOf(thumbnail));
    ASSERT_EQ(lips, 10);
    wait(0.5f);
  }

  // The colour `item` of the category whose icon is `icon`, from strip `strip` (on the page shown).
  void choose(Node* icon, int strip, int item) {
    tap(centreOf(icon));
    Node* thumbnail = scene->itemStrip(strip)->innerContainer()->childByTag(strip * 100 + item);
    ASSERT_NE(thumbnail, nullptr);
    tap(centreOf(thumbnail));
    wait(0.5f);
  }
  void turnPage(Node* arrow) {
    tap(centreOf(arrow));
    wait(0.7f);
  }
  // One hold of the tool taken up at `icon`, its tip (`offset` from the
  // finger) going along y through the xs given, in the scene layer.
  void stroke(Node* icon, Vec2 offset, float y, std::initializer_list<float> xs) {
    director->touchDown(0, centreOf(icon));
    for (float x : xs) director->touchMove(0, onFrame(scene, {x - offset.x, y - offset.y}));
    director->touchUp(0, onFrame(scene, {*std::rbegin(xs) - offset.x, y - offset.y}));
    wait(0.1f);
  }
  Image screen() {
    director->drawScene();
    return director->readWindow();
  }
  // Points of the scene layer in a box, as they show on `image`.
  std::vector<const uint8_t*> pixelsIn(const Image& image, Rect box) const {
    std::vector<const uint8_t*> pixels;
    for (float y = box.minY(); y <= box.maxY(); y += 4)
      for (float x = box.minX(); x <= box.maxX(); x += 4) {
        Vec2 f = onFrame(scene, {x, y});
        pixels.push_back(image.at(static_cast<int>(f.x), static_cast<int>(f.y)));
      }
    return pixels;
  }
  // How many of a box's points differ between two pictures of the screen.
  int changedIn(const Image& was, const Image& is, Rect box) const {
    std::vector<const uint8_t*> a = pixelsIn(was, box), b = pixelsIn(is, box);
    int changed = 0;
    for (size_t i = 0; i < a.size(); ++i) changed += near(a[i], b[i], 3) ? 0 : 1;
    return changed;
  }

  // The finger that puts the lipstick's tip (5 left of and 180 above the
  // finger) at (tipX, 475), the lips' middle line, in the scene layer.
  Vec2 fingerForTip(float tipX) const { return onFrame(scene, {tipX + 5, 475 - 180}); }

  std::unique_ptr<platform::EglContext> context;
  std::unique_ptr<Director> director;
  makeUp* scene = nullptr;
  std::string savedAssets, savedWritable, dataDir;
};

TEST_P(MakeUpPixels, ALipstickStrokeUncoversTheNewColourAlongTheStrokeOnly) {
  chooseLipstick10();
  director->drawScene();
  Image before = director->readWindow();

  director->touchDown(0, centreOf(scene->lipstickIcon));
  ASSERT_EQ(scene->activeTool, 3);
  // The move onto the lips stamps first and then takes the snapshot, which
  // covers those stamps again; the moves after it uncover tips 330 to 352.
  director->touchMove(0, fingerForTip(410));
  director->touchMove(0, fingerForTip(352));
  ASSERT_EQ(scene->lipsSprite->tag(), 1) << "the snapshot was taken";
  for (float tip = 348; tip >= 330; tip -= 2) director->touchMove(0, fingerForTip(tip));
  director->touchUp(0, fingerForTip(330));
  wait(0.1f);
  Image after = director->readWindow();
  Image canvas = scene->canvas->readPixels();
  // Both canvases cover the face only, the same part of it, since each is drawn into the other.
  const Rect face = scene->findByName("character")->boundingBox(), box = scene->canvas->boundingBox();
  EXPECT_TRUE(box.minX() <= face.minX() && box.minY() <= face.minY() && box.maxX() >= face.maxX() &&
              box.maxY() >= face.maxY());
  EXPECT_LT(box.size.width * box.size.height, 0.8f * director->winSize().width * director->winSize().height);
  const Rect under = scene->paintedFace->boundingBox();
  EXPECT_TRUE(under.origin == box.origin && under.size == box.size);
  ASSERT_EQ(canvas.width, static_cast<int>(box.size.width));
  // The canvas lines up with the scene layer: pixel (x, y from the bottom) is
  // layer point (x, y) less its draw origin.
  const Vec2 origin = scene->canvas->drawOrigin();
  auto canvasAlpha = [&](int x, int y) {
    x -= static_cast<int>(origin.x), y -= static_cast<int>(origin.y);
    return static_cast<int>(canvas.at(x, canvas.height - 1 - y)[3]);
  };
  auto onScreen = [&](const Image& image, Vec2 layerPoint) {
    Vec2 f = onFrame(scene, layerPoint);
    return image.at(static_cast<int>(f.x), static_cast<int>(f.y));
  };

  struct Spot {
    Vec2 at;
    bool uncovered;
    const char* what;
  };
  const Spot spots[] = {
      {{360, 475}, true, "the lips along the stroke"},
      {{330, 475}, true, "the stroke's far end, by the corner of the mouth"},
      {{410, 475}, false, "the lips where the snapshot covered the first stamps"},
      {{440, 475}, false, "the far end of the lips"},
      {{382, 400}, false, "the chin below the stroke"},
      {{310, 560}, false, "the cheek above the stroke"},
  };
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.what);
    int alpha = canvasAlpha(static_cast<int>(spot.at.x), static_cast<int>(spot.at.y));
    if (spot.uncovered) {
      EXPECT_LT(alpha, 16);
    } else {
      EXPECT_EQ(alpha, 255);
      const uint8_t* was = onScreen(before, spot.at);
      const uint8_t* is = onScreen(after, spot.at);
      EXPECT_TRUE(near(is, was, 3)) << "was " << rgb(was) << ", is " << rgb(is);
    }
  }
  // Where the stroke went, the screen shows the chosen lips picture's own pixel.
  auto bytes = FileSystem::readFile(std::string(SALON_SOURCE_DIR) + "/assets/images/lipstic_makeup_10.png");
  ASSERT_TRUE(bytes);
  auto lipstick = decodePng(bytes->data(), bytes->size(), "lipstic_makeup_10.png");
  ASSERT_TRUE(lipstick);
  Vec2 local = scene->lipsSprite->convertToNodeSpace(scene->convertToWorldSpace({360, 475}));
  const uint8_t* paint = lipstick->at(static_cast<int>(local.x), lipstick->height - 1 - static_cast<int>(local.y));
  ASSERT_EQ(paint[3], 255) << "an opaque spot of the lipstick";
  const uint8_t* was = onScreen(before, {360, 475});
  const uint8_t* is = onScreen(after, {360, 475});
  EXPECT_FALSE(near(was, paint, 20)) << "the natural lips were " << rgb(was);
  EXPECT_TRUE(near(is, paint, 6)) << "lipstick " << rgb(paint) << ", on screen " << rgb(is);
  EXPECT_EQ(director->store().getInt("LipsNo", -1), 10);
}

// Paint stays from hold to hold, and each tool shows only its own colour:
// the left eye, then the lips, then the right eye, each in its own hold.
TEST_P(MakeUpPixels, PaintOfEarlierHoldsStaysAndEachToolShowsOnlyItsOwnColour) {
  const Rect leftEye{255, 650, 80, 28}, rightEye{432, 650, 80, 28}, lips{340, 465, 40, 16};
  const Vec2 brush{-20, 117}, lipstick{-5, 180};  // from the finger to each tool's tip
  Node* brushIcon = findIn(scene, "eyeShadowBrushIcon");
  ASSERT_NE(brushIcon, nullptr);
  turnPage(scene->arrowNext);
  ASSERT_EQ(scene->pageNo, 2);
  choose(findIn(scene, "eyeShadowIcon"), 4, 8);
  const Image bare = screen();

  // The first move reaches the lashes and sets up the canvas; the rest paint the left eye.
  stroke(brushIcon, brush, 664, {250, 258, 266, 274, 282, 290, 298, 306, 314, 322, 330});
  const Image leftPainted = screen();
  EXPECT_GT(changedIn(bare, leftPainted, leftEye), 20) << "the left eye has its shadow";
  EXPECT_EQ(changedIn(bare, leftPainted, rightEye), 0) << "the right eye is bare";
  EXPECT_EQ(findIn(scene, "rewardBurst"), nullptr) << "half the eyes painted";

  turnPage(scene->arrowNext);
  choose(scene->lipstickIcon, 6, 10);
  stroke(scene->lipstickIcon, lipstick, 475, {410, 352, 348, 344, 340, 336, 332, 328});
  const Image lipsPainted = screen();
  EXPECT_GT(changedIn(leftPainted, lipsPainted, lips), 5) << "the lipstick painted";
  EXPECT_EQ(changedIn(leftPainted, lipsPainted, leftEye), 0) << "the left eye's shadow stays";
  EXPECT_EQ(changedIn(leftPainted, lipsPainted, rightEye), 0) << "the lipstick gives the right eye no shadow";

  turnPage(findIn(scene, "arrowPrev"));
  ASSERT_EQ(scene->pageNo, 2);
  choose(findIn(scene, "eyeShadowIcon"), 4, 8);  // the lipstick's choice put the brush down
  stroke(brushIcon, brush, 664, {420, 428, 436, 444, 452, 460, 468, 476, 484, 492, 500});
  Node* burst = findIn(scene, "rewardBurst");
  ASSERT_NE(burst, nullptr) << "the eyes' spots, over two holds, count as painted all over";
  burst->removeFromParent();  // its sparkles fly over the eyes
  const Image bothPainted = screen();
  EXPECT_EQ(changedIn(lipsPainted, bothPainted, leftEye), 0) << "the left eye is as it was";
  EXPECT_GT(changedIn(lipsPainted, bothPainted, rightEye), 20) << "the right eye has its shadow";
  EXPECT_EQ(changedIn(lipsPainted, bothPainted, lips), 0) << "the brush leaves the lips as they were";
}

// After the pad, the lips and the eye show the bare face again, and both
// paint layers are empty, so the next stroke starts from the clean face.
TEST_P(MakeUpPixels, TheCottonPadWipesThePaintOffTheFaceAndItsLayers) {
  const Rect leftEye{255, 650, 80, 28}, lips{340, 465, 40, 16};
  const Image bare = screen();
  chooseLipstick10();
  stroke(scene->lipstickIcon, {-5, 180}, 475, {410, 400, 390, 380, 370, 360, 350, 340, 330});
  turnPage(findIn(scene, "arrowPrev"));
  choose(findIn(scene, "eyeShadowIcon"), 4, 8);
  stroke(findIn(scene, "eyeShadowBrushIcon"), {-20, 117}, 664, {250, 270, 290, 310, 330});
  const Image painted = screen();
  ASSERT_GT(changedIn(bare, painted, lips), 20) << "the lipstick shows";
  ASSERT_GT(changedIn(bare, painted, leftEye), 20) << "the eye shadow shows";

  tap(centreOf(scene->cleanFaceButton));
  ASSERT_NE(findIn(scene, "burst"), nullptr) << "a sparkle";
  for (const char* sparkle : {"burst", "rewardBurst"})
    while (Node* burst = findIn(scene, sparkle)) burst->removeFromParent();  // they fly over the face
  const Image clean = screen();
  EXPECT_EQ(changedIn(bare, clean, lips), 0);
  EXPECT_EQ(changedIn(bare, clean, leftEye), 0);
  for (RenderTexture* layer : {scene->canvas, scene->paintedFace}) {
    const Image pixels = layer->readPixels();
    int opaque = 0;
    for (int y = 0; y < pixels.height; y += 8)
      for (int x = 0; x < pixels.width; x += 8) opaque += pixels.at(x, y)[3] > 0;
    EXPECT_EQ(opaque, 0) << layer->name();
  }
}

TEST_P(MakeUpPixels, TheNextButtonTouchedWhileHoldingTheLipstickPutsItBack) {
  chooseLipstick10();
  RetainGuard<makeUp> keep(scene);  // outlives the switch, to be looked at
  director->touchDown(0, centreOf(scene->lipstickIcon));
  ASSERT_EQ(scene->activeTool, 3);
  Vec2 next = centreOf(scene->nextButton);
  director->touchMove(0, next);
  director->touchUp(0, next);
  EXPECT_EQ(director->runningScene()->screenName(), "DressUP");
  EXPECT_EQ(scene->activeTool, 0);
  EXPECT_FALSE(scene->lipstickTool->visible());
  EXPECT_TRUE(scene->lipstickIcon->visible());
  EXPECT_EQ(scene->lipstickTool->position(), scene->lipstickIcon->position());
}

// The shared picture shows the girl and her look and none of the controls:
// where the tool panel, its icons, the arrows and the next button are drawn,
// the picture shows what lies behind them.
TEST_P(MakeUpPixels, TheSharedPictureHoldsTheGirlAndNoControl) {
  director->drawScene();
  Image screen = director->readWindow();
  SettingPanel* panel = scene->settingPanel;
  ASSERT_NE(panel, nullptr);
  tap(centreOf(panel->settingsItem));
  wait(0.6f);
  tap(centreOf(panel->shareItem));
  auto bytes = FileSystem::readFile(dataDir + "/Image_Save.png");
  ASSERT_TRUE(bytes);
  auto shared = decodePng(bytes->data(), bytes->size(), "Image_Save.png");
  ASSERT_TRUE(shared);
  ASSERT_EQ(shared->width, screen.width);
  ASSERT_EQ(shared->height, screen.height);
  auto differ = [&](Vec2 f) {
    if (f.x < 0 || f.y < 0 || f.x >= screen.width || f.y >= screen.height) {
      ADD_FAILURE() << "off the frame: " << f.x << "," << f.y;
      return 0;
    }
    const uint8_t* a = shared->at(static_cast<int>(f.x), static_cast<int>(f.y));
    const uint8_t* b = screen.at(static_cast<int>(f.x), static_cast<int>(f.y));
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  };
  for (const Node* control : {static_cast<const Node*>(scene->nextButton), static_cast<const Node*>(scene->arrowNext),
                              static_cast<const Node*>(findIn(scene, "eyeColourIcon"))}) {
    ASSERT_NE(control, nullptr);
    SCOPED_TRACE(control->name());
    // This fixture sets no safe-area shape, so on the phone the raised next button sits above the frame.
    const Vec2 c = centreOf(control);
    if (GetParam().tall && control == scene->nextButton && c.y < 0) continue;
    EXPECT_GT(differ(centreOf(control)), 30) << control->name() << " is in the picture";
    EXPECT_TRUE(control->visible()) << "shown again after the capture";
  }
  // The tool panel, between its icons, where it covers the girl's body.
  const Node* toolPanel = findIn(scene, "toolPanel");
  EXPECT_GT(differ(onFrame(scene, {384, 180})), 30) << "the tool panel is in the picture";
  EXPECT_TRUE(toolPanel->visible());
  for (Vec2 face : {Vec2{382, 640}, Vec2{382, 475}, Vec2{300, 560}})
    EXPECT_LT(differ(onFrame(scene, face)), 8) << "the girl's face at " << face.x << "," << face.y;
}

INSTANTIATE_TEST_SUITE_P(Frames, MakeUpPixels,
                         ::testing::Values(FrameShape{"tablet_3x4", 768, 1024, false},
                                           FrameShape{"phone_9x16", 1080, 1920, true}),
                         [](const ::testing::TestParamInfo<FrameShape>& info) { return std::string(info.param.name); });
