// Where a picture is wholly opaque inside: a picture that is blended only for
// its soft edges (the girl, a panel, a rounded button) can draw its centre
// without blending. Found once, when the picture is made.
#pragma once

#include <cstdint>

#include "engine/render/image.h"

namespace engine {

// Texels [x0, x1) x [y0, y1), rows top first.
struct OpaqueRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
};

// The largest rectangle of texels at full opacity, less a texel on each side
// so that linear sampling anywhere inside it reads only opaque texels. Empty
// when none has at least `minSide` texels each way after that.
OpaqueRect findOpaqueInterior(const Image& premultiplied, int minSide = 16);

}  // namespace engine
