// Scene graph: drawing order, transforms, bounding boxes, conversions and
// ownership across scene replacement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Records its name when drawn, so the drawing order can be read back.
class Probe : public Node {
 public:
  static Probe* make(std::vector<std::string>* log, const std::string& name) {
    Probe* p = makeNode<Probe>();
    p->log_ = log;
    p->setName(name);
    return p;
  }
  void draw(Renderer&, const Affine&) override { log_->push_back(name()); }
  ~Probe() override {
    if (destroyed_) ++*destroyed_;
  }
  int* destroyed_ = nullptr;

 private:
  std::vector<std::string>* log_ = nullptr;
};

void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.minX(), x, 1e-3);
  EXPECT_NEAR(r.minY(), y, 1e-3);
  EXPECT_NEAR(r.size.width, w, 1e-3);
  EXPECT_NEAR(r.size.height, h, 1e-3);
}

}  // namespace

TEST(SceneGraph, DrawOrderFollowsZThenInsertionAndNegativeZDrawsBeforeParent) {
  testing_support::NullEngine engine;
  std::vector<std::string> order;
  Probe* root = Probe::make(&order, "parent");
  root->retain();
  root->addChild(Probe::make(&order, "a z1"), 1);
  root->addChild(Probe::make(&order, "b z0"), 0);
  root->addChild(Probe::make(&order, "c z-1"), -1);
  root->addChild(Probe::make(&order, "d z1"), 1);
  root->addChild(Probe::make(&order, "e z0"), 0);
  Node* later = Probe::make(&order, "f z-5 then 2");
  root->addChild(later, -5);
  later->setZ(2);
  root->visit(engine.director.renderer(), Affine::identity());
  std::vector<std::string> expected = {"c z-1", "parent", "b z0", "e z0", "a z1", "d z1", "f z-5 then 2"};
  EXPECT_EQ(order, expected);
  root->release();
}

TEST(SceneGraph, BoundingBoxesAndConversionsUnderScaleAnchorAndSquashedLayer) {
  testing_support::NullEngine engine;
  Layer* layer = Layer::create();
  layer->retain();
  layer->setScaleY(0.75f);  // a tall screen's squash, about the window centre
  Node* child = Node::create();
  child->setContentSize({100, 40});
  child->setAnchor({0.5f, 0.5f});
  child->setPosition(200, 512 + 100);
  child->setScale(2.0f, 0.5f);
  layer->addChild(child);

  // In the parent's space the box ignores the parent's own squash.
  expectRect(child->boundingBox(), 100, 602, 200, 20);
  // On screen the layer squashes about y = 512: 612 -> 512 + 100 * 0.75.
  expectRect(child->worldBox(), 100, 512 + 75 - 7.5f, 200, 15);

  // A touch in GL space converts back into the layer's own space.
  Vec2 inLayer = layer->convertToNodeSpace({200, 587});
  EXPECT_NEAR(inLayer.x, 200, 1e-3);
  EXPECT_NEAR(inLayer.y, 612, 1e-3);
  EXPECT_TRUE(child->boundingBox().contains(inLayer));
  // Node space of the child: its centre is (50, 20) whatever the scales.
  Vec2 local = child->convertToNodeSpace({200, 587});
  EXPECT_NEAR(local.x, 50, 1e-3);
  EXPECT_NEAR(local.y, 20, 1e-3);
  Vec2 back = child->convertToWorldSpace(local);
  EXPECT_NEAR(back.y, 587, 1e-3);

  // Rotation (clockwise degrees) and mirroring.
  child->setRotation(90);
  child->setScale(1, 1);
  expectRect(child->boundingBox(), 180, 562, 40, 100);
  child->setRotation(0);
  child->setScale(-1, 1);
  expectRect(child->boundingBox(), 150, 592, 100, 40);

  // View to GL flips y within the design height.
  Vec2 gl = engine.director.convertToGL({10, 24});
  EXPECT_FLOAT_EQ(gl.y, 1000);
  layer->release();
}

TEST(SceneGraph, ReplacingTheSceneReleasesItsNodesActionsAndTimers) {
  testing_support::NullEngine engine;
  int destroyed = 0;
  std::vector<std::string> order;
  Scene* first = Scene::create();
  Probe* a = Probe::make(&order, "a");
  a->destroyed_ = &destroyed;
  Probe* b = Probe::make(&order, "b");
  b->destroyed_ = &destroyed;
  first->addChild(a);
  a->addChild(b);
  a->scheduleOnce([] {}, 5.0f, "later");
  engine.director.runWithScene(first);
  engine.director.frame(1 / 60.0f);
  EXPECT_EQ(destroyed, 0) << "the running scene keeps its nodes alive";

  engine.director.replaceScene(Scene::create());
  engine.director.frame(1 / 60.0f);
  EXPECT_EQ(destroyed, 2);
}

TEST(SceneGraph, SpriteTakesAnotherPictureAndItsSize) {
  testing_support::NullEngine engine;
  Image red{4, 2, false, std::vector<uint8_t>(4 * 2 * 4, 255)};
  Image big{10, 6, false, std::vector<uint8_t>(10 * 6 * 4, 255)};
  engine.director.textures().fromImage("small.png", red);
  engine.director.textures().fromImage("big.png", big);
  Sprite* sprite = Sprite::create("small.png");
  EXPECT_EQ(sprite->contentSize(), Size(4, 2));
  sprite->setPicture("big.png");
  EXPECT_EQ(sprite->contentSize(), Size(10, 6));
  EXPECT_EQ(sprite->fileName(), "big.png");
  sprite->setPicture("missing.png");
  EXPECT_EQ(sprite->contentSize(), Size(0, 0)) << "a missing picture leaves an empty sprite";
}
