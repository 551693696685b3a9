/*
 * Switches to a destination at once when its package is in. Otherwise a layer laid over the
 * running screen holds input, looks for the package at short intervals and makes the switch
 * itself. A screen carries one such layer at a time, found by its name, and a later request only
 * changes where it leads.
 */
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
constexpr const char* kWaitPicture = "look_ring.png";  // tools/web/packages.py keeps it in the title's package
constexpr float kCheckEvery = 0.1f;

// Over the current screen while the next one's package is still coming: a
// turning picture, every touch and key held, and the switch once it is in.
class PackageWait : public engine::Layer {
 public:
  // Set by goTo() after init() has already called check(). That order works because check() only
  // books a timer, and `to` is read when the timer fires.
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
    // Without its picture the wait still holds input and goes on checking.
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
    // Books a single look; the next is booked only while the package is missing, so none is left
    // over after the switch.
    scheduleOnce(
        [this] {
          if (packageReady(engine::files(), to)) {
            engine::logLine("game", "the %s package is in", packageOf(to).c_str());
            switchToScene(buildScene(to));
          } else {
            check();
          }
        },
        kCheckEvery, "packageCheck");
  }
};

}  // namespace

const char* packageWaitPicture() { return kWaitPicture; }

void goTo(Destination to) {
  if (packageReady(engine::files(), to)) {
    switchToScene(buildScene(to));
    return;
  }
  engine::Director* director = engine::Director::current();
  engine::Scene* current = director->runningScene();
  if (!current) {
    // Nothing on screen yet (a launch in steps): the wait gets an empty screen.
    current = engine::Scene::create();
    if (!current) return;
    director->runWithScene(current);
  }
  if (auto* waiting = dynamic_cast<PackageWait*>(current->childByName(kWaitName))) {
    // The running timer picks up the new value: Spa followed by Gallery waits for Gallery's
    // package alone.
    waiting->to = to;
    return;
  }
  engine::logLine("game", "waiting for the %s package", packageOf(to).c_str());
  auto* wait = engine::makeNode<PackageWait>();
  if (!wait) return;
  wait->to = to;
  // The high z puts the wait over the screen's own content, in drawing and in the order of input.
  current->addChild(wait, 1000);
}
