// The activity selection: spa, make-up and dress-up pictures over a snowy
// background with drifting clouds, and a home button back to the title. The
// pictures drop in one after another as it appears and then stay put, whole
// on every frame shape and spread over the length of tall ones; the spa card
// wiggles when nothing is touched for a while. An empty content layer
// bounces in and can be dragged up and down by the background.
#pragma once

#include "app/screen.h"

class LevelScreen : public ScreenLayer {
 public:
  static LevelScreen* create() { return createScreen<LevelScreen>(); }
  static engine::Scene* createScene() { return wrapScreen<LevelScreen>(); }
  bool init() override;
  bool onTouchBegan(engine::Touch& touch, engine::Event& event) override;
  void onTouchMoved(engine::Touch& touch, engine::Event& event) override;
  void onTouchEnded(engine::Touch& touch, engine::Event& event) override;
  void onKeyReleased(engine::KeyCode code, engine::Event& event) override;
  const char* typeName() const override { return "LevelScreen"; }
  void describeState(engine::JsonWriter& out) const override;

  // Opens the activity of chosenActivity (1 spa, 2 dress-up, 3 make-up);
  // any other value does nothing. Run by the timer armed by a picture.
  void go_to_play();

  engine::Layer* contentLayer = nullptr;
  engine::Vec2 dragLastPoint;
  int32_t isDragging = 0;
  int32_t chosenActivity = 0;
  engine::Sprite* background = nullptr;
  engine::Sprite* homeButton = nullptr;
  engine::Sprite* spaButton = nullptr;
  engine::Sprite* makeUpButton = nullptr;
  engine::Sprite* dressUpButton = nullptr;
  engine::Sprite* upperCloud = nullptr;
  engine::Sprite* lowerCloud = nullptr;

 private:
  void bringInCards();
};
