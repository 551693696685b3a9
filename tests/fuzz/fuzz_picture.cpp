// A picture file from untrusted bytes, as the texture cache decodes it.
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "tests/fuzz/fuzz_target.h"

// Decodes the input as a PNG, aborts if an accepted picture breaks the size rules, then runs two
// pixel passes over it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::setLogToStderr(false), true);
  (void)quiet;
  std::optional<engine::Image> image = engine::decodePng(data, size, "fuzz.png");
  if (!image) return 0;
  // Sides are checked before the size_t product, so no negative is cast; 3 by 2 needs exactly 24
  // entries.
  if (image->width <= 0 || image->height <= 0 || image->width > engine::kMaxPictureSide ||
      image->height > engine::kMaxPictureSide ||
      image->pixels.size() != static_cast<size_t>(image->width) * image->height * 4)
    std::abort();
  image->premultiply();
  image->flipRows();
  return 0;
}
