#include "engine/render/picture_set.h"

#include <algorithm>

namespace engine {

float uniformDesignScale(Size frame, Size design) {
  if (frame.width > frame.height) std::swap(design.width, design.height);
  if (design.width <= 0 || design.height <= 0) return 1.0f;
  return std::min(frame.width / design.width, frame.height / design.height);
}

int pictureSetForScale(float scale, int largest) {
  // A little over a whole scale still reads sharp from the lower set.
  const int set = scale <= 1.05f ? 1 : scale <= 2.05f ? 2 : 3;
  return std::clamp(set, 1, std::max(1, largest));
}

}  // namespace engine
