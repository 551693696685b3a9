// The settings overlay of the three activities: a settings button that
// unfolds level, sound, music and share buttons. Built with the common
// factory and added by each activity at z 100; it has no listeners of its own.
#pragma once

#include "app/screen.h"

class SettingPanel : public engine::Layer {
 public:
  static SettingPanel* create() { return createScreen<SettingPanel>(); }
  bool init() override;
  const char* typeName() const override { return "SettingPanel"; }
  void describeState(engine::JsonWriter& out) const override;

  int isMenuOpen = 0;
};
