// Touch and key delivery: front-to-back priority, swallowing, disabled
// listeners, listeners removed with their node, and a scene replaced from
// inside its own handler.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/layer.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Registers a listener on node that appends "<name> began", "moved" or "ended" to log, and returns
// claim from onBegan. The callbacks hold log by reference, so it must outlive any delivery, while
// name is copied. Ownership moves into the dispatcher, and the returned pointer only borrows the
// listener.
TouchListener* listen(Node* node, std::vector<std::string>& log, const std::string& name, bool claim,
                      bool swallow = true) {
  auto l = std::make_unique<TouchListener>();
  l->setSwallowTouches(swallow);
  l->onBegan = [&log, name, claim](Touch&, Event&) {
    log.push_back(name + " began");
    return claim;
  };
  l->onMoved = [&log, name](Touch&, Event&) { log.push_back(name + " moved"); };
  l->onEnded = [&log, name](Touch&, Event&) { log.push_back(name + " ended"); };
  return services().events.addTouchListener(std::move(l), node);
}

// Members are built in declaration order, so the engine is up before the first create() call and
// is torn down last.
struct Stage {
  testing_support::NullEngine engine;
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  Node* menu = Node::create();  // drawn above the layer, as an overlay's menu
  std::vector<std::string> log;
  Stage() {
    scene->addChild(layer);
    layer->addChild(menu, 100);
    engine.director.runWithScene(scene);
  }
  void tap() {
    engine.director.touchDown(0, {10, 10});
    engine.director.touchMove(0, {12, 12});
    engine.director.touchUp(0, {12, 12});
  }
};

}  // namespace

TEST(Input, AMenuAboveTheLayerClaimsFirstAndSwallows) {
  Stage s;
  listen(s.layer, s.log, "layer", true);
  // The menu registers after the layer, and swallowing is on by default. The exact log shows one
  // claim keeps the layer from all three phases.
  listen(s.menu, s.log, "menu", true);
  s.tap();
  EXPECT_EQ(s.log, (std::vector<std::string>{"menu began", "menu moved", "menu ended"}));
}

TEST(Input, AnUnclaimedTouchFallsThroughAndDisabledListenersHearNothing) {
  Stage s;
  TouchListener* layer = listen(s.layer, s.log, "layer", true);
  // Refusing the touch costs the menu its moved and ended calls, and its swallow flag has no
  // effect without a claim.
  listen(s.menu, s.log, "menu", false);
  s.tap();
  EXPECT_EQ(s.log, (std::vector<std::string>{"menu began", "layer began", "layer moved", "layer ended"}));
  s.log.clear();
  layer->setEnabled(false);
  s.tap();
  EXPECT_EQ(s.log, (std::vector<std::string>{"menu began"}));
  s.log.clear();
  layer->setEnabled(true);
  s.tap();
  EXPECT_EQ(s.log.back(), "layer ended");
}

TEST(Input, ListenersGoWithTheirNode) {
  Stage s;
  listen(s.menu, s.log, "menu", true);
  // Comparing against a baseline keeps the check independent of how many other listeners are
  // registered.
  size_t before = services().events.listenerCount();
  s.menu->removeFromParent();
  s.engine.director.frame(1 / 60.0f);  // the pool lets the removed node go
  EXPECT_EQ(services().events.listenerCount(), before - 1);
  s.tap();
  EXPECT_TRUE(s.log.empty());
}

TEST(Input, ReplacingTheSceneFromItsOwnHandlerIsSafe) {
  Stage s;
  int ended = 0;
  auto l = std::make_unique<TouchListener>();
  l->setSwallowTouches(true);
  l->onBegan = [&](Touch&, Event&) {
    // The handler's own layer goes away with the old scene; it must stay
    // valid until the handler returns.
    s.engine.director.replaceScene(Scene::create());
    // Touches the layer after the replacement was requested, which would be a use after free if
    // the old scene were destroyed at once.
    s.layer->setPosition(1, 1);
    return true;
  };
  l->onEnded = [&](Touch&, Event&) { ++ended; };
  services().events.addTouchListener(std::move(l), s.layer);
  s.engine.director.touchDown(0, {5, 5});
  // The swap has happened by the time touchDown returns, without a frame in between.
  EXPECT_NE(s.engine.director.runningScene(), s.scene);
  s.engine.director.touchUp(0, {5, 5});
  EXPECT_EQ(ended, 0) << "the old scene's touch ended with it";
  s.engine.director.frame(1 / 60.0f);
}

TEST(Input, KeysReachRunningListenersOnly) {
  Stage s;
  std::vector<KeyCode> keys;
  auto k = std::make_unique<KeyListener>();
  k->onKeyReleased = [&](KeyCode c, Event&) { keys.push_back(c); };
  services().events.addKeyListener(std::move(k), s.layer);
  s.engine.director.keyReleased(KeyCode::Back);
  s.engine.director.keyReleased(KeyCode::Other);
  // Back arrives as Escape, while Other passes through unchanged.
  EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::Escape, KeyCode::Other}));
  s.engine.director.replaceScene(Scene::create());
  // Carries out the requested replacement now. The third key release then finds no listener, and
  // the count stays at two.
  s.engine.director.applyPendingScene();
  s.engine.director.keyReleased(KeyCode::Back);
  EXPECT_EQ(keys.size(), 2u);
}
