// Layers and scenes: full-window nodes. Their origin sits at their position
// (the bottom left of the window by default) and they scale and rotate about
// their centre, so a layer squashed vertically stays centred on the screen.
#pragma once

#include "engine/input/touch.h"
#include "engine/scene/node.h"

namespace engine {

class Layer : public Node {
 public:
  static Layer* create();
  // Sizes the layer to the window. Subclasses call it first from their init.
  bool init() override;
  const char* typeName() const override { return "Layer"; }

  // Input hooks that a listener bound to this layer forwards to.
  virtual bool onTouchBegan(Touch&, Event&) { return false; }
  virtual void onTouchMoved(Touch&, Event&) {}
  virtual void onTouchEnded(Touch&, Event&) {}
  virtual void onTouchCancelled(Touch&, Event&) {}
  virtual void onKeyReleased(KeyCode, Event&) {}
};

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  const char* typeName() const override { return "Scene"; }
  // The class name of the scene's main layer (its first child), for tools.
  std::string screenName() const;
};

}  // namespace engine
