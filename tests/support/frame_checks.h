// Layout checks of a running screen, read through the driver's node boxes:
// buttons wholly on the frame and clear of its safe insets, and round
// buttons drawn at one scale on both axes. Any scene's test can call them.
#pragma once

#include <string>
#include <vector>

#include "tests/support/runner.h"

namespace testing_support {

// Runner arguments for layout tests on big frames: layouts are in design
// points and the same with every picture set (PictureSets.EveryScreenLaysOut
// TheSameWithEverySet checks it), so these load the 1x pictures and skip
// decoding four times the pixels; and they read only the scene graph, so
// nothing is drawn (a frame of 1440x3200 costs llvmpipe tens of milliseconds).
inline const std::vector<std::string> kLayoutPictures = {"--asset-scale", "1", "--no-gpu"};

// Frame pixels a layout keeps clear at each edge.
struct FrameInsets {
  double top = 0, right = 0, bottom = 0, left = 0;
};

struct ButtonCheck {
  std::string name;  // the first node of that name, as `node NAME` finds it
  // Drawn at one scale on both axes: its on-screen width over height is its
  // picture's within 1 %.
  bool round = false;
};

// Adds a test failure, naming the node and the frame, for each button that
// is missing, hidden, not wholly inside the frame less `insets`, or (when
// round) out of shape. `frame` is "WxH" in pixels, as the Runner takes it.
void expectButtonsOnFrame(Runner& game, const std::string& frame, const std::vector<ButtonCheck>& buttons,
                          FrameInsets insets = {});

}  // namespace testing_support
