// Picture sets: the plain pictures are drawn for a frame that shows a design
// point as about one pixel; the asset root's "2x" and "3x" folders hold the
// same pictures (and particle files) with two and three times the texels a
// side, for denser frames. Positions, sizes and touch boxes stay in design
// points whatever the set (see Texture::contentScale).
#pragma once

#include "engine/core/geometry.h"

namespace engine {

inline constexpr int kLargestPictureSet = 3;

// Frame pixels a design point at the one scale that fits the design area in
// the frame, the design turned to the frame's orientation.
float uniformDesignScale(Size frame, Size portraitDesign);

// The set as sharp as `scale` asks for: 1 up to 1.05, 2 up to 2.05, else 3,
// and never above `largest`.
int pictureSetForScale(float scale, int largest = kLargestPictureSet);

}  // namespace engine
