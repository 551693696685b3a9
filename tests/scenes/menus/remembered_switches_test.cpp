// The sound and music switches across launches, in process: a launch is a
// fresh engine and shared state over the same data folder, its store opened
// on the same file, as the game session opens it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/game_state.h"
#include "engine/scene/layer.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/menu.h"
#include "scenes/menus/setting_panel.h"
#include "tests/scenes/menus/in_process_menus.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;
using menus_test::InProcessMenus;

namespace {

struct Heard {
  const char* soundPicture;
  const char* musicPicture;
  float effects, music;
};

class RememberedSwitches : public InProcessMenus {
 protected:
  void SetUp() override {
    InProcessMenus::SetUp();
    char pattern[] = "/tmp/salon-switches-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    panel_ = nullptr;
    engine_.reset();
    fs::remove_all(dir_);
    InProcessMenus::TearDown();
  }

  std::string storeFile() const { return (dir_ / "UserDefault.kv").string(); }

  // A new process over the data folder, in an activity with its panel.
  SettingPanel& launch() {
    panel_ = nullptr;
    engine_.reset();
    engine_ = InProcessMenus::launch({768, 1024});
    engine_->director.store().open(storeFile());
    return openActivity(&engine::Director::runWithScene);
  }
  // Another activity, with a panel of its own, in the same process.
  SettingPanel& openActivity(void (engine::Director::*show)(engine::Scene*) = &engine::Director::replaceScene) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* activity = engine::Layer::create();
    scene->addChild(activity);
    panel_ = SettingPanel::create();
    activity->addChild(panel_, 100);
    (engine_->director.*show)(scene);
    engine_->director.frame(1 / 60.0f);
    return *panel_;
  }

  void expectHeard(const Heard& h) {
    EXPECT_EQ(panel_->soundItem->normalPicture(), h.soundPicture);
    EXPECT_EQ(panel_->musicItem->normalPicture(), h.musicPicture);
    EXPECT_FLOAT_EQ(engine_->director.audio().effectsVolume(), h.effects);
    EXPECT_FLOAT_EQ(engine_->director.audio().backgroundMusicVolume(), h.music);
  }

  fs::path dir_;
  std::unique_ptr<testing_support::NullEngine> engine_;
  SettingPanel* panel_ = nullptr;
};

const Heard kBothOn{"sound_on.png", "music_on.png", 1.0f, 0.3f};

}  // namespace

TEST_F(RememberedSwitches, EachSwitchIsKeptAcrossALaunchAndSoIsTurningItBackOn) {
  struct Case {
    const char* what;
    engine::MenuItemImage* SettingPanel::*item;
    Heard off;
  };
  const Case cases[] = {
      {"sound", &SettingPanel::soundItem, {"sound_off.png", "music_on.png", 0.0f, 0.3f}},
      {"music", &SettingPanel::musicItem, {"sound_on.png", "music_off.png", 1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(storeFile());
    SettingPanel& first = launch();
    expectHeard(kBothOn);
    first.menuItemFunction(first.*c.item);
    expectHeard(c.off);

    SettingPanel& second = launch();
    expectHeard(c.off);
    second.menuItemFunction(second.*c.item);

    launch();
    expectHeard(kBothOn);
  }
}

// The title screen already hears them: the launch reads them before the
// first screen, with no settings panel built yet.
TEST_F(RememberedSwitches, TheLaunchAppliesThemBeforeTheFirstScreen) {
  SettingPanel& first = launch();
  first.menuItemFunction(first.soundItem);
  first.menuItemFunction(first.musicItem);
  panel_ = nullptr;
  engine_.reset();
  engine_ = InProcessMenus::launch({768, 1024});
  engine_->director.store().open(storeFile());
  GameApp app;
  ASSERT_TRUE(app.didFinishLaunching());
  EXPECT_TRUE(isSoundOnOff);
  EXPECT_TRUE(isMusicOnOff);
  EXPECT_FLOAT_EQ(engine_->director.audio().effectsVolume(), 0.0f);
  EXPECT_FLOAT_EQ(engine_->director.audio().backgroundMusicVolume(), 0.0f);
}

TEST_F(RememberedSwitches, AMissingOrDamagedValueLeavesTheSwitchOnAndSaysSo) {
  struct Case {
    const char* what;
    std::function<void(engine::KeyValueStore&)> write;  // null: no file at all
    int lines;
  };
  const Case cases[] = {
      {"no file yet", nullptr, 2},
      {"one saved, one missing", [](engine::KeyValueStore& s) { s.setInt("soundOff", 0); }, 1},
      {"not a number",
       [](engine::KeyValueStore& s) {
         s.setString("soundOff", "1");
         s.setString("musicOff", "yes");
       },
       2},
      {"out of range",
       [](engine::KeyValueStore& s) {
         s.setInt("soundOff", 2);
         s.setInt("musicOff", -1);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(storeFile());
    if (c.write) {
      engine::KeyValueStore store;
      store.open(storeFile());
      c.write(store);
      ASSERT_TRUE(store.flush());
    }
    testing_support::LogCapture log("storage");
    launch();
    expectHeard(kBothOn);
    EXPECT_EQ(static_cast<int>(log.lines.size()), c.lines);
    for (const std::string& line : log.lines) EXPECT_NE(line.find("stays on"), std::string::npos) << line;
    // The next activity's panel finds them on without another word.
    openActivity();
    EXPECT_EQ(static_cast<int>(log.lines.size()), c.lines);
  }

  // A file that is no store at all is set aside by the store; the switches stay on.
  std::ofstream(storeFile()) << "not a store\n";
  launch();
  expectHeard(kBothOn);
}
