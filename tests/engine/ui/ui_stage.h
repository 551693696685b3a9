// A running scene for widget tests: a layer whose own listener claims every
// touch that reaches it (so a test sees what fell through), pictures made in
// memory, and fingers given in GL design points.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/layer.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/pictures.h"

namespace ui_test {

using testing_support::solid;

struct Stage {
  testing_support::NullEngine engine;
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  std::vector<std::string> layerLog;  // touches that reached the layer behind

  Stage() {
    engine.director.textures().fromImage("thumb.png", solid(40, 40, 255, 0, 0));
    engine.director.textures().fromImage("thumb_pressed.png", solid(40, 40, 0, 255, 0));
    engine.director.textures().fromImage("item.png", solid(60, 60, 0, 0, 255));
    scene->addChild(layer);
    auto l = std::make_unique<engine::TouchListener>();
    l->setSwallowTouches(true);
    l->onBegan = [this](engine::Touch&, engine::Event&) {
      layerLog.push_back("began");
      return true;
    };
    l->onEnded = [this](engine::Touch&, engine::Event&) { layerLog.push_back("ended"); };
    engine::services().events.addTouchListener(std::move(l), layer);
    engine.director.runWithScene(scene);
  }

  // Fingers in GL design points (frame and design sizes agree).
  engine::Vec2 frame(engine::Vec2 gl) const { return {gl.x, engine.director.winSize().height - gl.y}; }
  void down(engine::Vec2 gl, int id = 0) { engine.director.touchDown(id, frame(gl)); }
  void move(engine::Vec2 gl, int id = 0) { engine.director.touchMove(id, frame(gl)); }
  void up(engine::Vec2 gl, int id = 0) { engine.director.touchUp(id, frame(gl)); }
  void tap(engine::Vec2 gl) {
    down(gl);
    up(gl);
  }
  void frames(float seconds, float step = 1 / 60.0f) {
    for (float t = 0; t < seconds; t += step) engine.director.frame(step);
  }
};

}  // namespace ui_test
