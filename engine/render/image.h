// Decoded RGBA8 pictures and PNG reading and writing (through the platform's
// codec: engine/render/png_codec.h).
// Rows are stored top row first, four bytes a pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0, height = 0;
  bool premultiplied = false;
  std::vector<uint8_t> pixels;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  void premultiply();
  void unpremultiply();
  void flipRows();
};

// `image` with each `factor` x `factor` block of pixels averaged into one
// (the rows and columns left over at the edges are dropped). A factor of 1
// or less gives the image as it is.
Image shrunk(Image image, int factor);

// The largest side a picture may have. 4096 is plenty for this game; a
// device that takes less lowers it (GpuBackend::maxPictureSide, the limit
// pictures and canvases are held to).
inline constexpr int kMaxPictureSide = 4096;

// Decodes any PNG (palette, grey, 16-bit, interlaced) to straight RGBA8.
// Nothing, with a log line naming `source`, when the data is not a valid PNG
// or its header gives a side beyond `maxSide`: the size is checked before
// any pixel memory is taken, so a small file cannot cost gigabytes.
std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& source,
                               int maxSide = kMaxPictureSide);
// Writes straight-alpha RGBA8 (or RGB8 when keepAlpha is false), atomically
// (see FileSystem::replaceFile). Returns false, with a log line, on failure.
bool writePng(const Image& image, const std::string& path, bool keepAlpha = true);

}  // namespace engine
