// The title screen: title art over snow with the girl, a play button to the
// activity selection and a more-games button; any key release asks the host
// for its exit dialog.
#pragma once

#include "app/screen.h"

class MainScreen : public ScreenLayer {
 public:
  static MainScreen* create() { return createScreen<MainScreen>(); }
  static engine::Scene* createScene() { return wrapScreen<MainScreen>(); }
  bool init() override;
  bool onTouchBegan(engine::Touch& touch, engine::Event& event) override;
  void onTouchMoved(engine::Touch& touch, engine::Event& event) override;
  void onTouchEnded(engine::Touch& touch, engine::Event& event) override;
  void onKeyReleased(engine::KeyCode code, engine::Event& event) override;
  const char* typeName() const override { return "MainScreen"; }

  // Switches to the activity selection; run by the timer armed by play.
  void OpenLevelScreen();

  engine::Sprite* background = nullptr;
  engine::Sprite* title = nullptr;
  engine::Sprite* girl = nullptr;
  engine::Sprite* playButton = nullptr;
  engine::Sprite* moreButton = nullptr;
};
