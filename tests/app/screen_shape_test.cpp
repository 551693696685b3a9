// The frame's shape: every portrait frame shows a design point as tall as it
// is wide, and the elements at the top edge keep the distance from it that
// they have on 9:16 (tall frames) or 3:4 (the others).
#include "app/screen_shape.h"

#include <gtest/gtest.h>

#include "app/game_app.h"

using engine::Size;

TEST(ScreenShape, OneScaleOnBothAxesAndTheTopKeptAtItsDistance) {
  struct Case {
    Size frame;
    float squash;
  };
  // clang-format off
  const Case cases[] = {
      {{768, 1024}, 1},        {{1536, 2048}, 1},     {{2048, 2732}, 1},  // 3:4, within a hair of it
      {{720, 1280}, 0.75f},    {{1080, 1920}, 0.75f},                     // 9:16, the tall layout itself
      {{1080, 2340}, 0.61538f}, {{1440, 3200}, 0.6f}, {{1080, 2520}, 0.5714f},
      {{640, 960}, 0.8889f},   {{720, 1000}, 0.96f},                      // 2:3 (tall), just wider than 0.7
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
    const bool tall = isTallFrame(c.frame.width, c.frame.height);
    const ScreenShape shape = shapeOfFrame(c.frame, tall);
    EXPECT_NEAR(shape.squash, c.squash, 1e-4);
    const float perPointX = c.frame.width / 768, perPointY = shape.squash * c.frame.height / 1024;
    EXPECT_NEAR(perPointY / perPointX, 1, 0.0015);
    // An element at y 950 of the layout, raised as the top elements are: its
    // distance from the frame's top, in design points across.
    const float raised = 950 + (tall ? 168 : 0) + shape.extra;
    const float fromBottom = c.frame.height / 2 + (raised - 512) * perPointY;
    const float expected = tall ? 512 / 0.75f - (950 + 168 - 512) : 1024 - 950;
    EXPECT_NEAR((c.frame.height - fromBottom) / perPointX, expected, 0.5);
    // The backdrop, stretched, covers the whole height of the frame.
    EXPECT_GE(1024 * shape.cover * perPointY, c.frame.height - 0.5f);
  }
}

TEST(ScreenShape, LandscapeFramesKeepTheirOwnSquash) {
  EXPECT_EQ(shapeOfFrame({1920, 1080}, true).squash, 0.75f);
  EXPECT_EQ(shapeOfFrame({1024, 768}, false).squash, 1);
  EXPECT_EQ(shapeOfFrame({1920, 1080}, true).extra, 0);
}
