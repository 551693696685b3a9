// Who serves a node when: the scheduler, event dispatcher, release pool and
// file access are one set for the process, so what is made before the
// director runs under it and what outlives it stays usable; one director is
// alive at a time, and what it owns (a canvas on its renderer) lets go of it
// when it goes (ASan watches for a use of the dead one).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/render_texture.h"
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
    EXPECT_EQ(files().assetRoot(), "/nowhere") << "a director leaves the file set-up as it found it";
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
  // The file set-up stays for whatever runs next.
  EXPECT_EQ(services().files.assetRoot(), "/nowhere");
  services().files = saved;
}

TEST(Services, ANodeThatOutlivesItsDirectorStaysUsable) {
  ASSERT_EQ(Director::current(), nullptr);
  // What earlier tests left behind.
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
    EXPECT_EQ(services().scheduler.size(), nodes + 1);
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

TEST(Services, OneDirectorIsAliveAtATime) {
  ASSERT_EQ(Director::current(), nullptr);
  {
    testing_support::NullEngine first;
    EXPECT_EQ(Director::current(), &first.director);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(testing_support::NullEngine second, "a second director was made while one is alive");
  }
  EXPECT_EQ(Director::current(), nullptr);
  testing_support::NullEngine next;
  EXPECT_EQ(Director::current(), &next.director);
}

TEST(Services, ACanvasThatOutlivesItsDirectorLetsGoOfIt) {
  RenderTexture* canvas = nullptr;
  {
    testing_support::NullEngine engine;
    canvas = RenderTexture::create(16, 16);
    ASSERT_NE(canvas, nullptr);
    canvas->retain();
    canvas->begin();  // left open: its going must not pop a dead renderer's target
  }
  EXPECT_EQ(canvas->texture(), nullptr) << "its texture went with the backend that made it";
  canvas->release();
  services().releasePool.drain();
}
