// The dress-up activity: the made-up girl dressed from outfit strips.
#pragma once

#include "app/screen.h"

class SettingPanel;

class DressUP : public ScreenLayer {
 public:
  static DressUP* create() { return createScreen<DressUP>(); }
  static engine::Scene* createScene() { return wrapScreen<DressUP>(); }
  bool init() override;
  bool onTouchBegan(engine::Touch& touch, engine::Event& event) override;
  void onTouchMoved(engine::Touch& touch, engine::Event& event) override;
  void onTouchEnded(engine::Touch& touch, engine::Event& event) override;
  void onKeyReleased(engine::KeyCode code, engine::Event& event) override;
  const char* typeName() const override { return "DressUP"; }

  engine::Sprite* background = nullptr;
  SettingPanel* settingPanel = nullptr;
};
