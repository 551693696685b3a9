// The spa activity: five pages of tools that clean and treat the girl's face.
#pragma once

#include "app/screen.h"

class SettingPanel;

class Spa : public ScreenLayer {
 public:
  static Spa* create() { return createScreen<Spa>(); }
  static engine::Scene* createScene() { return wrapScreen<Spa>(); }
  bool init() override;
  bool onTouchBegan(engine::Touch& touch, engine::Event& event) override;
  void onTouchMoved(engine::Touch& touch, engine::Event& event) override;
  void onTouchEnded(engine::Touch& touch, engine::Event& event) override;
  void onKeyReleased(engine::KeyCode code, engine::Event& event) override;
  const char* typeName() const override { return "Spa"; }

  engine::Sprite* background = nullptr;
  SettingPanel* settingPanel = nullptr;
};
