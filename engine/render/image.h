// Decoded RGBA8 pictures and PNG reading and writing (libpng).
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

// Decodes any PNG (palette, grey, 16-bit, interlaced) to straight RGBA8.
// Nothing, with a log line naming `source`, when the data is not a valid PNG.
std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& source);
// Writes straight-alpha RGBA8 (or RGB8 when keepAlpha is false). Returns false on failure.
bool writePng(const Image& image, const std::string& path, bool keepAlpha = true);

}  // namespace engine
