// The camera of every activity on a real GL canvas: a press keeps the look
// in the gallery without the settings panel and the camera in it, and asks
// the host to put it in the album.
#include "scenes/activity/look_camera.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/gallery.h"
#include "app/game_state.h"
#include "engine/core/events.h"
#include "engine/core/file_system.h"
#include "engine/render/image.h"
#include "engine/ui/menu.h"
#include "host/host_application.h"
#include "host/host_bridge.h"
#include "platform/shared/recording_host.h"
#include "scenes/activity/activity.h"
#include "scenes/menus/setting_panel.h"
#include "tests/support/engine_fixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct Launched : host::HostApplication {
  bool didFinishLaunching() override { return true; }
};

// An activity with one card in the middle and nothing else of its own, so
// every other opaque pixel of a kept picture would be the panel's or the camera's.
struct PlainActivity : Activity {
  PlainActivity() : Activity(1) {}
  bool build() override { return addPicture(this, "card", "spa.png", {384, 512}, {1, 1}, 0) != nullptr; }
  const char* typeName() const override { return "PlainActivity"; }
};

std::optional<Image> load(const std::string& path) {
  auto bytes = FileSystem::readFile(path);
  return bytes ? decodePng(bytes->data(), bytes->size(), path) : std::nullopt;
}

// Alpha at a design point (bottom-left origin) of a 768 x 1024 picture.
int alphaAt(const Image& image, Vec2 p) {
  return image.at(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y))[3];
}

class LookCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSharedGameState();
    oldAssets = files().assetRoot();
    oldWritable = files().writableDir();
    files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
    dir = fs::temp_directory_path() / ("salon-camera-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    files().setWritableDir(dir.string());
    host::setHostBridge(&recorder);
  }
  void TearDown() override {
    host::setHostBridge(nullptr);
    files().setAssetRoot(oldAssets);
    if (!oldWritable.empty()) files().setWritableDir(oldWritable);
    fs::remove_all(dir);
    resetSharedGameState();
  }
  std::string oldAssets, oldWritable;
  fs::path dir;
  Launched app;
  platform::RecordingHost recorder;
};

}  // namespace

TEST_F(LookCameraTest, APressKeepsTheLookWithoutPanelOrCameraAndAsksForTheAlbum) {
  testing_support::GlEngine gl{768, 1024};
  if (!gl.context) GTEST_SKIP() << "no EGL context";
  Scene* scene = Scene::create();
  PlainActivity* activity = makeNode<PlainActivity>();
  ASSERT_NE(activity, nullptr);
  scene->addChild(activity);
  gl.director->runWithScene(scene);
  // The panel open, so its five buttons are spread over the top left.
  activity->settingPanel->menuItemFunction(activity->settingPanel->settingsItem);
  for (int i = 0; i < 40; ++i) gl.director->frame(1 / 60.0f);

  MenuItemImage* camera = activity->lookCamera->cameraButton;
  const Vec2 cameraAt =
      camera->convertToWorldSpace({camera->contentSize().width / 2, camera->contentSize().height / 2});
  const Vec2 settingsAt = activity->settingPanel->settingsItem->convertToWorldSpace({50, 50});
  const Vec2 shareAt = activity->settingPanel->shareItem->convertToWorldSpace({50, 50});
  const Vec2 cardAt{384, 512};
  Image screen = gl.director->readWindow();
  ASSERT_EQ(screen.width, 768);
  // On the screen the camera and the panel are where the picture is checked.
  for (Vec2 p : {cameraAt, settingsAt, shareAt}) EXPECT_GT(alphaAt(screen, p), 0) << p.x << "," << p.y;

  gl.director->touchDown(0, {cameraAt.x, 1024 - cameraAt.y});
  gl.director->touchUp(0, {cameraAt.x, 1024 - cameraAt.y});
  EXPECT_EQ(activity->lookCamera->keptLooks, 1);

  Gallery gallery(Gallery::defaultFolder());
  ASSERT_EQ(gallery.count(), 1u);
  std::optional<Image> kept = load(gallery.looks().front().path);
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->width, 768);
  ASSERT_EQ(kept->height, 1024);
  EXPECT_GT(alphaAt(*kept, cardAt), 0) << "the activity itself is in the picture";
  for (Vec2 p : {cameraAt, settingsAt, shareAt}) EXPECT_EQ(alphaAt(*kept, p), 0) << p.x << "," << p.y;
  // The flying picture is the kept one, shrunk to a quarter.
  ASSERT_NE(activity->lookCamera->keptPicture, nullptr) << "the kept look flies into the corner";
  EXPECT_EQ(activity->lookCamera->keptPicture->contentSize(), Size(192, 256));
  // Everything is back on the screen afterwards.
  EXPECT_TRUE(activity->lookCamera->visible());
  EXPECT_TRUE(activity->settingPanel->menu->visible());

  // The album got the same picture: the recording host copies what it is asked to save.
  fs::path album = fs::path(platform::RecordingHost::picturesDir()) / "beauty_salon_1.png";
  std::optional<Image> saved = load(album.string());
  ASSERT_TRUE(saved) << "SaveImageToAlbum was not asked";
  EXPECT_EQ(saved->pixels, kept->pixels);
}

TEST_F(LookCameraTest, ALookThatCannotBeKeptIsNotCountedAndNotSavedToTheAlbum) {
  testing_support::NullEngine engine;
  Scene* scene = Scene::create();
  PlainActivity* activity = makeNode<PlainActivity>();
  ASSERT_NE(activity, nullptr);
  scene->addChild(activity);
  engine.director.runWithScene(scene);
  // A file where the gallery folder goes.
  fs::create_directories(dir);
  std::ofstream(dir / "gallery") << "x";
  std::vector<std::string> sounds;
  setEventObserver([&sounds](const std::string& line) { sounds.push_back(line); });
  activity->lookCamera->press();
  setEventObserver({});
  EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(),
                          [](const std::string& e) { return e.find("\"file\":\"camera_shutter.mp3\"") != e.npos; }),
            1)
      << "the shutter answers every press, kept or not";
  EXPECT_EQ(activity->lookCamera->keptLooks, 0);
  EXPECT_FALSE(fs::exists(platform::RecordingHost::picturesDir()));
}
