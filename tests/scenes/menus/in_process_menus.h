// A fixture for menus built in process on the null backend: the game's
// assets, and an engine on a frame with the shared state set as the app sets
// it before a screen is built (put back after each test).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/game_state.h"
#include "app/screen_shape.h"
#include "engine/core/file_system.h"
#include "tests/support/engine_fixture.h"

namespace menus_test {

struct Frame {
  int width, height;
};

class InProcessMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    oldAssets_ = engine::files().assetRoot();
    engine::files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
  }
  void TearDown() override {
    engine::files().setAssetRoot(oldAssets_);
    resetSharedGameState();
    resetScreenShape();
  }

  // The tall flag, its offset and the shape, as for a launch on the frame.
  static std::unique_ptr<testing_support::NullEngine> launch(Frame f) {
    auto engine = std::make_unique<testing_support::NullEngine>(f.width, f.height);
    resetSharedGameState();
    isIphone5 = isTallFrame(f.width, f.height);
    Isiphone5POS = isIphone5 ? 168 : 0;
    measureScreenShape({static_cast<float>(f.width), static_cast<float>(f.height)});
    return engine;
  }

 private:
  std::string oldAssets_;
};

}  // namespace menus_test
