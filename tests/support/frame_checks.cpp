/*
 * Asks the running game for each button's node box and turns broken layout rules into gtest
 * failures. A missing node is reported and skipped so that later buttons are still checked, while
 * a failed ASSERT leaves the whole function.
 */
#include "tests/support/frame_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace testing_support {

namespace {

// Boxes come from float transforms: a hair past the edge is rounding.
constexpr double kEdgeSlack = 0.01;
constexpr double kRoundWithin = 0.01;

}  // namespace

void expectButtonsOnFrame(Runner& game, const std::string& frame, const std::vector<ButtonCheck>& buttons,
                          FrameInsets insets) {
  double width = 0, height = 0;
  ASSERT_EQ(std::sscanf(frame.c_str(), "%lfx%lf", &width, &height), 2) << "frame " << frame;
  for (const ButtonCheck& b : buttons) {
    SCOPED_TRACE(b.name + " on " + frame);
    Json answer = game.send("node " + b.name);
    if (!answer["ok"].boolean) {
      ADD_FAILURE() << "no node " << b.name;
      continue;
    }
    const Json& n = answer["node"];
    EXPECT_TRUE(n["visible"].boolean) << "hidden";
    const Json& s = n["screen"];
    const double left = s[0].num(), top = s[1].num(), w = s[2].num(), h = s[3].num();
    EXPECT_GE(left, insets.left - kEdgeSlack) << "past the left edge";
    EXPECT_GE(top, insets.top - kEdgeSlack) << "past the top edge";
    EXPECT_LE(left + w, width - insets.right + kEdgeSlack) << "past the right edge";
    EXPECT_LE(top + h, height - insets.bottom + kEdgeSlack) << "past the bottom edge";
    if (!b.round) continue;
    const double pictureRatio = n["size"][0].num() / n["size"][1].num();
    // A box of no height has no ratio to compare, so stop before dividing by it.
    ASSERT_GT(h, 0);
    EXPECT_NEAR(w / h / pictureRatio, 1.0, kRoundWithin) << "drawn " << w << " x " << h;
  }
}

}  // namespace testing_support
