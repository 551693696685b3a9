// The make-up activity: eye colour, hair, lashes and jewellery from strips; eye shadow, lipstick and blush painted with the finger.
#pragma once

#include "app/screen.h"

class SettingPanel;

class makeUp : public ScreenLayer {
 public:
  static makeUp* create() { return createScreen<makeUp>(); }
  static engine::Scene* createScene() { return wrapScreen<makeUp>(); }
  bool init() override;
  bool onTouchBegan(engine::Touch& touch, engine::Event& event) override;
  void onTouchMoved(engine::Touch& touch, engine::Event& event) override;
  void onTouchEnded(engine::Touch& touch, engine::Event& event) override;
  void onKeyReleased(engine::KeyCode code, engine::Event& event) override;
  const char* typeName() const override { return "makeUp"; }

  engine::Sprite* background = nullptr;
  SettingPanel* settingPanel = nullptr;
};
