#include "app/navigation.h"

#include <memory>

#include "app/asset_packages.h"
#include "app/screen.h"
#include "engine/actions/action.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace {

constexpr const char* kWaitName = "packageWait";
constexpr const char* kWaitPicture = "look_ring.png";  // in the title's package, so always there
constexpr float kCheckEvery = 0.1f;

// Stands between two screens for one frame of the clear colour: the last
// screen goes as it enters, and the pictures only it showed with it at that
// frame's end, so the next screen is built in the memory they held instead
// of beside them (drawing the last screen once more would keep its pictures
// alive through the build).
class HandOver : public engine::Layer {
 public:
  Destination to = Destination::Title;

  bool init() override {
    if (!Layer::init()) return false;
    setName("handOver");
    enableFrameUpdate();
    return true;
  }
  void frameUpdate(float) override {
    if (++frames_ != 2) return;
    engine::Scene* next = buildScene(to);
    if (!next && to != Destination::Title) {
      // Nothing is left to go back to: the title always builds.
      engine::logLine("game", "the next screen could not be built; back to the title");
      next = buildScene(Destination::Title);
    }
    switchToScene(next);
  }

 private:
  int frames_ = 0;
};

engine::Scene* handOverTo(Destination to) {
  engine::Scene* scene = engine::Scene::create();
  auto* layer = scene ? engine::makeNode<HandOver>() : nullptr;
  if (!layer) return buildScene(to);
  layer->to = to;
  scene->addChild(layer);
  return scene;
}

// Over the current screen while the next one's package is still coming: a
// turning picture, every touch and key held, and the switch once it is in.
class PackageWait : public engine::Layer {
 public:
  Destination to = Destination::Title;

  bool init() override {
    if (!Layer::init()) return false;
    setName(kWaitName);
    auto touch = std::make_unique<engine::TouchListener>();
    touch->setSwallowTouches(true);
    touch->onBegan = [](engine::Touch&, engine::Event&) { return true; };
    engine::services().events.addTouchListener(std::move(touch), this);
    auto keys = std::make_unique<engine::KeyListener>();
    keys->onKeyReleased = [](engine::KeyCode, engine::Event& e) { e.stopPropagation(); };
    engine::services().events.addKeyListener(std::move(keys), this);
    if (engine::Sprite* turning = engine::Sprite::create(kWaitPicture)) {
      engine::Size win = engine::Director::current()->winSize();
      turning->setPosition(win.width / 2, win.height / 2);
      turning->runAction(engine::repeatForever(engine::rotateBy(1.0f, 360)));
      addChild(turning, 0, "packageWaitPicture");
    }
    check();
    return true;
  }

 private:
  void check() {
    scheduleOnce(
        [this] {
          if (packageReady(engine::files(), to)) {
            engine::logLine("game", "the %s package is in", packageOf(to).c_str());
            switchToScene(handOverTo(to));
          } else {
            check();
          }
        },
        kCheckEvery, "packageCheck");
  }
};

}  // namespace

void goTo(Destination to) {
  if (packageReady(engine::files(), to)) {
    switchToScene(handOverTo(to));
    return;
  }
  engine::Scene* current = engine::Director::current()->runningScene();
  if (!current) return;
  if (auto* waiting = dynamic_cast<PackageWait*>(current->childByName(kWaitName))) {
    waiting->to = to;
    return;
  }
  engine::logLine("game", "waiting for the %s package", packageOf(to).c_str());
  auto* wait = engine::makeNode<PackageWait>();
  if (!wait) return;
  wait->to = to;
  current->addChild(wait, 1000);
}
