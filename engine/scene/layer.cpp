/*
 * Makes layers and scenes that cover the window and pivot about its centre; both run the same
 * set-up from `init`.
 */
#include "engine/scene/layer.h"

#include "engine/scene/director.h"

namespace engine {
namespace {
void setUpFullWindow(Node& node) {
  node.setPositionIgnoresAnchor(true);
  node.setAnchor({0.5f, 0.5f});
  // Read once: a design size set later does not resize the node.
  if (Director* director = Director::current()) node.setContentSize(director->winSize());
}
}  // namespace

Layer* Layer::create() { return makeNode<Layer>(); }
bool Layer::init() {
  setUpFullWindow(*this);
  return true;
}

Scene* Scene::create() { return makeNode<Scene>(); }
bool Scene::init() {
  setUpFullWindow(*this);
  return true;
}

std::string Scene::screenName() const {
  return children().empty() ? std::string("Scene") : std::string(children().front()->typeName());
}

}  // namespace engine
