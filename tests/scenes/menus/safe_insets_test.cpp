// The menus inside the frame's safe insets, in process: the title's buttons
// and logo, the selection's home button and cards at their pulse's peak,
// and the open settings panel, built after the platform reported insets on
// every side, lie wholly within the safe part of the frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/layer.h"
#include "engine/ui/menu.h"
#include "scenes/activity/tall_screen.h"
#include "scenes/menus/level_screen.h"
#include "scenes/menus/main_screen.h"
#include "scenes/menus/setting_panel.h"
#include "tests/scenes/menus/in_process_menus.h"

using namespace engine;
using menus_test::Frame;
using menus_test::InProcessMenus;

namespace {

// A notch at the top, a home bar below and rounded sides, each deeper than
// the distance the layouts keep from that edge without insets.
constexpr Insets kInsets{.top = 130, .right = 80, .bottom = 100, .left = 50};

const Frame kFrames[] = {{768, 1024}, {1080, 1920}, {1080, 2340}, {1440, 3200}};

class SafeInsets : public InProcessMenus {
 protected:
  // Launches an engine on the frame as the game does: the tall flag, the
  // shape, and the insets, all before a screen is built.
  static std::unique_ptr<testing_support::NullEngine> launch(Frame f) {
    auto engine = InProcessMenus::launch(f);
    engine->director.setSafeInsets(kInsets);
    return engine;
  }

  static void run(Director& director, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) director.frame(1.0f / 60);
  }

  // The node's box in frame pixels (top-left origin) lies within the insets.
  static void expectInside(const Director& director, const Node* node, const std::string& name) {
    SCOPED_TRACE(name);
    const Rect box = node->worldBox();
    const Vec2 a = director.viewToFrame(director.convertToView({box.origin.x, box.origin.y}));
    const Vec2 b =
        director.viewToFrame(director.convertToView({box.origin.x + box.size.width, box.origin.y + box.size.height}));
    const Size frame = director.frameSize();
    constexpr float slack = 0.01f;
    EXPECT_GE(std::min(a.x, b.x), kInsets.left - slack);
    EXPECT_LE(std::max(a.x, b.x), frame.width - kInsets.right + slack);
    EXPECT_GE(std::min(a.y, b.y), kInsets.top - slack);
    EXPECT_LE(std::max(a.y, b.y), frame.height - kInsets.bottom + slack);
  }
};

}  // namespace

TEST_F(SafeInsets, TitleSelectionAndSettingsStayInsideThem) {
  for (Frame f : kFrames) {
    SCOPED_TRACE(std::to_string(f.width) + "x" + std::to_string(f.height));
    auto engine = launch(f);
    Director& director = engine->director;

    director.runWithScene(MainScreen::createScene());
    run(director, 3);  // the buttons have slid in; between flips
    auto* title = static_cast<MainScreen*>(director.runningScene()->children().front());
    for (auto [node, name] : {std::pair<Node*, const char*>{title->title, "title"},
                              {title->playButton, "playButton"},
                              {title->moreButton, "moreButton"}})
      expectInside(director, node, name);

    director.replaceScene(LevelScreen::createScene());
    director.applyPendingScene();
    run(director, 0.5f);  // the cards' first peak
    auto* selection = static_cast<LevelScreen*>(director.runningScene()->children().front());
    EXPECT_GT(selection->spaButton->scaleX(), 1.07f);
    for (auto [node, name] : {std::pair<Node*, const char*>{selection->homeButton, "homeButton"},
                              {selection->spaButton, "spaButton"},
                              {selection->makeUpButton, "makeUpButton"},
                              {selection->dressUpButton, "dressUpButton"}})
      expectInside(director, node, name);

    // The panel on an activity's squashed layer, unfolded.
    Scene* scene = Scene::create();
    Layer* activity = Layer::create();
    SettingPanel* panel = SettingPanel::create();
    ASSERT_TRUE(scene && activity && panel);
    activity->addChild(panel, 100);
    squashForTallScreen(*activity, {});
    scene->addChild(activity);
    director.replaceScene(scene);
    director.applyPendingScene();
    panel->menuItemFunction(panel->settingsItem);
    run(director, 0.6f);
    for (auto [node, name] : {std::pair<Node*, const char*>{panel->settingsItem, "settingsItem"},
                              {panel->levelItem, "levelItem"},
                              {panel->soundItem, "soundItem"},
                              {panel->musicItem, "musicItem"},
                              {panel->shareItem, "shareItem"}})
      expectInside(director, node, name);
  }
}
