// Who serves a node when: each director owns its scheduler, event dispatcher,
// release pool and file access; what is made before any director is taken
// over by the first one, and what outlives a director falls back to the
// standby set without pointing into the dead one (ASan watches for that).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/ui/button.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// A node that says when it is gone.
class Probe : public Node {
 public:
  static Probe* create(bool* gone) {
    Probe* p = makeNode<Probe>();
    p->gone_ = gone;
    return p;
  }

 protected:
  ~Probe() override {
    if (gone_) *gone_ = true;
  }

 private:
  bool* gone_ = nullptr;
};

void countTouches(Node* node, int& began) {
  auto l = std::make_unique<TouchListener>();
  l->onBegan = [&began](Touch&, Event&) { return ++began > 0; };
  services().events.addTouchListener(std::move(l), node);
}

constexpr float kStep = 1 / 60.0f;

}  // namespace

TEST(Services, WorkMadeBeforeTheDirectorRunsUnderIt) {
  ASSERT_EQ(Director::current(), nullptr);
  const FileSystem saved = services().files;
  bool dropped = false, fired = false;
  int began = 0;
  Probe::create(&dropped);  // nobody keeps it: the first frame lets it go
  Layer* layer = Layer::create();
  layer->retain();
  layer->setContentSize({768, 1024});
  layer->scheduleOnce([&fired] { fired = true; }, 0, "fire");
  countTouches(layer, began);
  services().files.setAssetRoot("/nowhere");
  {
    testing_support::NullEngine engine;
    EXPECT_EQ(engine.director.files().assetRoot(), "/nowhere");
    Scene* scene = Scene::create();
    scene->addChild(layer);
    layer->release();
    engine.director.runWithScene(scene);
    engine.director.frame(kStep);
    engine.director.frame(kStep);
    engine.director.touchDown(0, {100, 100});
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(fired);
    EXPECT_EQ(began, 1);
  }
  // The file set-up is handed back for whatever runs next.
  EXPECT_EQ(services().files.assetRoot(), "/nowhere");
  services().files = saved;
}

TEST(Services, ANodeThatOutlivesItsDirectorStaysUsable) {
  ASSERT_EQ(Director::current(), nullptr);
  // What earlier tests left behind in the standby set.
  const size_t nodes = services().scheduler.size(), listeners = services().events.listenerCount();
  Button* kept = nullptr;
  Node* busy = nullptr;
  {
    testing_support::NullEngine engine;
    kept = Button::create("");
    busy = Node::create();
    kept->retain();
    busy->retain();
    busy->scheduleOnce([] {}, 10, "later");
    Scene* scene = Scene::create();
    scene->addChild(kept);
    scene->addChild(busy);
    engine.director.runWithScene(scene);
    engine.director.frame(kStep);
    EXPECT_EQ(engine.director.scheduler().size(), nodes + 1);
  }
  EXPECT_EQ(services().scheduler.size(), nodes + 1);
  EXPECT_EQ(services().events.listenerCount(), listeners + 1);
  kept->setTouchEnabled(false);
  EXPECT_FALSE(kept->isTouchEnabled());
  kept->release();
  busy->release();
  EXPECT_EQ(services().scheduler.size(), nodes);
  EXPECT_EQ(services().events.listenerCount(), listeners);
}

TEST(Services, DirectorsMayGoInAnyOrderAndNodesKeepTheirOwn) {
  ASSERT_EQ(Director::current(), nullptr);
  auto first = std::make_unique<testing_support::NullEngine>();
  const size_t nodes = first->director.scheduler().size(), listeners = first->director.events().listenerCount();
  int began = 0;
  Node* node = Node::create();
  countTouches(node, began);
  node->scheduleOnce([] {}, 10, "later");
  {
    testing_support::NullEngine second;
    EXPECT_EQ(Director::current(), &second.director);
    EXPECT_EQ(second.director.events().listenerCount(), 0u);
    // A listener added now still joins the node's others.
    countTouches(node, began);
    EXPECT_EQ(first->director.events().listenerCount(), listeners + 2);
    first->director.releasePool().drain();  // the node goes while the second director is current
    EXPECT_EQ(first->director.events().listenerCount(), listeners);
    EXPECT_EQ(first->director.scheduler().size(), nodes);
    auto third = std::make_unique<testing_support::NullEngine>();
    first.reset();  // not the newest one
    EXPECT_EQ(Director::current(), &third->director);
    third.reset();
    EXPECT_EQ(Director::current(), &second.director);
  }
  EXPECT_EQ(Director::current(), nullptr);
}
