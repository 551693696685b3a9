// The frame shared by every screen of the game: the factory, the scene
// wrapper, the touch and key listeners bound to the layer's hooks, and the
// touch location in the layer's own space.
//
// A screen is a layer subclass T with a `bool init() override` that calls
// `ScreenLayer::init()` first, builds its content, then `registerListeners()`.
// `createScreen<T>()` is its factory and `wrapScreen<T>()` its scene wrapper.
#pragma once

#include <string>

#include "engine/core/json.h"
#include "engine/input/touch.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace engine {
class Button;
}  // namespace engine

class ScreenLayer : public engine::Layer {
 public:
  // The touch being handled, in this layer's own coordinates.
  engine::Vec2 touchPoint;
  // Owned by the event dispatcher; removed with the layer.
  engine::TouchListener* touchListener = nullptr;

  void setTouchOn();
  void setTouchOff();

  void describeState(engine::JsonWriter& out) const override;
  // A moment after the screen comes on, once the director has let the
  // previous one's pictures go: loadLater(), then the freed memory goes back
  // to the system.
  void onEnter() override;

 protected:
  // Loads what the screen does not show at rest, so it does not weigh on the
  // change of screen, when the previous one is still alive.
  virtual void loadLater() {}
  // Registers the swallowing single-touch listener (bound to the touch hooks)
  // and the key listener (bound to the key-released hook), both with
  // scene-graph priority for this layer.
  void registerListeners();
  // Stores the touch, converted from view to GL to this layer's node space, in touchPoint.
  void updateTouchPoint(engine::Touch& touch);
};

// Factory: allocates without throwing, builds, and hands the screen to the
// release pool. Null when allocation or the build fails.
template <class T>
T* createScreen() {
  return engine::makeNode<T>();
}

// Scene wrapper: a new scene holding a new T at z 0; null when T cannot be built.
template <class T>
engine::Scene* wrapScreen() {
  engine::Scene* scene = engine::Scene::create();
  T* layer = createScreen<T>();
  if (!scene || !layer) return nullptr;
  scene->addChild(layer, 0);
  return scene;
}

// Adds a centred picture to `parent`, named after the member that keeps it.
engine::Sprite* addPicture(engine::Node* parent, const std::string& member, const std::string& file,
                           engine::Vec2 position, engine::Vec2 scale, int z);

// The picture `n` of a numbered family: numberedPicture("hair_thumb_%d.png", 3)
// gives "hair_thumb_3.png". The pattern holds one "%d".
std::string numberedPicture(const char* pattern, int n);

// The name of element `n` of a numbered family of nodes, the one style the
// driver sees in every scene: numberedName("coverSpot", 3) gives "coverSpot[3]".
std::string numberedName(const char* family, int n);

// A button out of sight for a while lets go of its picture (`shown` false:
// it shows nothing, and the picture is forgotten unless something else holds
// it) and takes `picture` again, loaded at once, when it comes back.
void holdPicture(engine::Button* button, const std::string& picture, bool shown);

// Replaces the running scene at once (no transition).
void switchToScene(engine::Scene* scene);
// Plays an effect once at pitch 1, pan 0, gain 1; returns its id.
unsigned playSound(const std::string& file);
// Stops every playing effect; the music goes on.
void stopAllSounds();
