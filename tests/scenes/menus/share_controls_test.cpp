// The share capture of the settings panel, in process: which of the
// activity's own controls are kept out of the picture for each activity, and
// that they come back exactly as they were once the host has been asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "app/game_state.h"
#include "engine/core/file_system.h"
#include "engine/scene/layer.h"
#include "engine/ui/menu.h"
#include "host/host_application.h"
#include "host/host_bridge.h"
#include "scenes/menus/setting_panel.h"
#include "tests/support/engine_fixture.h"

namespace {

struct Launched : host::HostApplication {
  bool didFinishLaunching() override { return true; }
};

// Notes which tagged controls were showing when the share sheet was asked for.
struct ShareWatcher : host::HostBridge {
  engine::Node* activity = nullptr;
  int shares = 0;
  std::set<int> showingAtShare;
  bool callStaticVoid(const char*, const char* method, const char*) override {
    if (std::string(method) != "ShowShareDailog") return true;
    ++shares;
    for (engine::Node* child : activity->children())
      if (child->tag() >= 5000 && child->visible()) showingAtShare.insert(child->tag());
    return true;
  }
  std::optional<bool> callStaticBoolean(const char*, const char*, const char*) override { return false; }
};

std::set<int> range(int first, int last, std::set<int> except = {}) {
  std::set<int> tags;
  for (int t = first; t <= last; ++t)
    if (!except.count(t)) tags.insert(t);
  return tags;
}

}  // namespace

TEST(SettingPanelShare, KeepsEachActivitysOwnControlsOutOfThePictureAndRestoresThem) {
  // The activity has controls tagged 5000..5012 except 5009; 5004 is already
  // put away (a page change hid it) and must stay so.
  const std::set<int> present = range(5000, 5012, {5009});
  const std::set<int> shownBefore = range(5000, 5012, {5009, 5004});
  struct Case {
    int8_t level;
    std::set<int> showingAtShare;
  };
  const Case cases[] = {
      {1, shownBefore},                // spa: nothing hidden
      {2, range(5011, 5012)},          // make-up: 5000..5010
      {3, range(5008, 5012, {5009})},  // dress-up: 5000..5007
  };
  std::string oldAssets = engine::files().assetRoot(), oldWritable = engine::files().writableDir();
  engine::files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
  // The host is asked only once the picture is written.
  char pattern[] = "/tmp/salon-share-XXXXXX";
  const std::string written = ::mkdtemp(pattern);
  engine::files().setWritableDir(written);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    testing_support::NullEngine engine;
    Launched app;
    ShareWatcher watcher;
    host::setHostBridge(&watcher);
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* activity = engine::Layer::create();
    scene->addChild(activity);
    for (int tag : present) {
      engine::Node* control = engine::Node::create();
      control->setVisible(shownBefore.count(tag) > 0);
      activity->addChild(control, 10, tag);
    }
    SettingPanel* panel = SettingPanel::create();
    ASSERT_NE(panel, nullptr);
    activity->addChild(panel, 100);
    engine.director.runWithScene(scene);
    watcher.activity = activity;

    int8_t savedLevel = Currant_Level;
    Currant_Level = c.level;
    panel->menuItemFunction(panel->shareItem);
    Currant_Level = savedLevel;
    host::setHostBridge(nullptr);

    EXPECT_EQ(watcher.shares, 1);
    EXPECT_EQ(watcher.showingAtShare, c.showingAtShare);
    std::set<int> showingAfter;
    for (engine::Node* child : activity->children())
      if (child->tag() >= 5000 && child->visible()) showingAfter.insert(child->tag());
    EXPECT_EQ(showingAfter, shownBefore);
    EXPECT_TRUE(panel->menu->visible());
  }
  engine::files().setAssetRoot(oldAssets);
  if (!oldWritable.empty()) engine::files().setWritableDir(oldWritable);
  std::filesystem::remove_all(written);
}
