// The gallery screen in process on the null backend, over a folder of kept
// looks: the thumbnails, opening one, deleting it only on a second tap,
// sharing it through the host (or saying it could not), and leaving with the
// back button.
#include "scenes/menus/gallery_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "host/host_application.h"
#include "host/host_bridge.h"
#include "scenes/menus/setting_panel.h"
#include "tests/scenes/menus/in_process_menus.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct Launched : host::HostApplication {
  bool didFinishLaunching() override { return true; }
};

struct HostCalls : host::HostBridge {
  std::vector<std::string> methods;
  bool callStaticVoid(const char*, const char* method, const char*) override {
    methods.push_back(method);
    return true;
  }
  std::optional<bool> callStaticBoolean(const char*, const char*, const char*) override { return false; }
};

class GalleryScreenTest : public menus_test::InProcessMenus {
 protected:
  void SetUp() override {
    InProcessMenus::SetUp();
    oldWritable = files().writableDir();
    dir = fs::temp_directory_path() / ("salon-gallery-screen-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    files().setWritableDir(dir.string());
    host::setHostBridge(&host);
  }
  void TearDown() override {
    host::setHostBridge(nullptr);
    if (!oldWritable.empty()) files().setWritableDir(oldWritable);
    fs::remove_all(dir);
    InProcessMenus::TearDown();
  }
  // Keeps `n` small looks, the i-th one's first pixel red = i + 1.
  static void keepLooks(int n) {
    Gallery gallery(Gallery::defaultFolder());
    for (int i = 0; i < n; ++i) {
      Image look{.width = 30, .height = 40, .pixels = std::vector<uint8_t>(30 * 40 * 4, 200)};
      look.pixels[0] = static_cast<uint8_t>(i + 1);
      ASSERT_TRUE(gallery.keep(look));
    }
  }
  GalleryScreen* open(testing_support::NullEngine& engine) {
    Scene* scene = GalleryScreen::createScene();
    if (!scene) return nullptr;
    engine.director.runWithScene(scene);
    engine.director.frame(1 / 60.0f);
    return static_cast<GalleryScreen*>(scene->children().front());
  }
  // A tap on a node's centre, in the frame's pixels of a 768 x 1024 frame.
  static void tap(testing_support::NullEngine& engine, Node* node) {
    Vec2 p = node->parent()->convertToWorldSpace(node->position());
    engine.director.touchDown(0, {p.x, 1024 - p.y});
    engine.director.touchUp(0, {p.x, 1024 - p.y});
    engine.director.frame(1 / 60.0f);
  }
  std::string oldWritable;
  fs::path dir;
  Launched app;
  HostCalls host;
};

}  // namespace

TEST_F(GalleryScreenTest, AnEmptyGalleryShowsTheEmptyFrameAndNoThumbs) {
  auto engine = launch({768, 1024});
  GalleryScreen* screen = open(*engine);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->thumbs.empty());
  EXPECT_TRUE(screen->emptyFrame->visible());
}

TEST_F(GalleryScreenTest, ThumbsNewestFirstOpenDeleteOnTheSecondTapAndBack) {
  keepLooks(5);
  auto engine = launch({768, 1024});
  GalleryScreen* screen = open(*engine);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->thumbs.size(), 5u);
  EXPECT_FALSE(screen->emptyFrame->visible());
  EXPECT_EQ(screen->thumbs[0]->name(), "galleryThumb[0]");
  // Four a row: the fifth starts the second row under the first.
  EXPECT_FLOAT_EQ(screen->thumbs[4]->positionX(), screen->thumbs[0]->positionX());
  EXPECT_LT(screen->thumbs[4]->positionY(), screen->thumbs[0]->positionY());

  tap(*engine, screen->thumbs[1]);
  EXPECT_EQ(screen->openIndex, 1);
  ASSERT_NE(screen->bigLook, nullptr);
  EXPECT_TRUE(screen->deleteLook->visible() && screen->shareLook->visible());

  // The first tap on the bin only arms it; a tap elsewhere disarms it.
  tap(*engine, screen->deleteLook);
  EXPECT_EQ(screen->deleteArmed, 1);
  EXPECT_EQ(screen->thumbs.size(), 5u) << "nothing is deleted on the first tap";
  tap(*engine, screen->bigLook);
  EXPECT_EQ(screen->deleteArmed, 0);
  tap(*engine, screen->deleteLook);
  const std::string opened = (dir / "gallery" / "look_4.png").string();  // the second newest of five
  ASSERT_TRUE(fs::exists(opened));
  tap(*engine, screen->deleteLook);
  EXPECT_FALSE(fs::exists(opened));
  EXPECT_EQ(screen->thumbs.size(), 4u);
  EXPECT_EQ(screen->openIndex, -1);
  EXPECT_FALSE(screen->deleteLook->visible());

  // Back closes an open look first, then leads to the selection.
  tap(*engine, screen->thumbs[0]);
  EXPECT_EQ(screen->openIndex, 0);
  tap(*engine, screen->backButton);
  EXPECT_EQ(screen->openIndex, -1);
  tap(*engine, screen->backButton);
  engine->director.frame(1 / 60.0f);
  EXPECT_STREQ(engine->director.runningScene()->children().front()->typeName(), "LevelScreen");
}

TEST_F(GalleryScreenTest, SharingHandsTheOpenLookToTheHostOrSaysItCouldNot) {
  keepLooks(2);
  auto engine = launch({768, 1024});
  GalleryScreen* screen = open(*engine);
  ASSERT_NE(screen, nullptr);
  tap(*engine, screen->thumbs[1]);
  tap(*engine, screen->shareLook);
  EXPECT_EQ(host.methods, (std::vector<std::string>{"ShowShareDailog"}));
  auto shared = FileSystem::readFile(files().writableDir() + "/Image_Save.png");
  auto oldest = FileSystem::readFile((dir / "gallery" / "look_1.png").string());
  ASSERT_TRUE(shared && oldest);
  EXPECT_EQ(*shared, *oldest);

  // A look whose file went away behind the screen's back (a cleaned-up
  // folder) is not shared: the host is not asked, the earlier picture is not
  // left in its place, and the child sees the "could not save" note.
  tap(*engine, screen->backButton);
  tap(*engine, screen->thumbs[0]);
  fs::remove(dir / "gallery" / "look_2.png");
  testing_support::LogCapture log("gallery");
  tap(*engine, screen->shareLook);
  EXPECT_EQ(host.methods.size(), 1u);
  EXPECT_FALSE(fs::exists(files().writableDir() + "/Image_Save.png"));
  Node* note = screen->childByName(SettingPanel::kCouldNotSaveName);
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->visible());
  ASSERT_EQ(log.lines.size(), 2u);  // what failed, then that nothing was shared
  EXPECT_NE(log.lines[0].find("look_2.png"), std::string::npos) << log.lines[0];
}
