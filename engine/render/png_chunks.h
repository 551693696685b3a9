// The chunk walk both PNG codecs run before decoding (platform/libpng/,
// platform/web/): a codec trusts a chunk's stated length and allocates it
// before reading, so a 185-byte file could ask for two gigabytes. Header
// only, as the codecs are linked below the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace engine {

// What a codec may take for one picture beyond its pixels: a picture's
// chunks, and every buffer its decoder allocates, stay within
// kPngSlackFactor times its decoded bytes plus kPngSlackBytes.
inline constexpr size_t kPngSlackBytes = 64u << 10;
inline constexpr size_t kPngSlackFactor = 4;
namespace png_detail {

inline constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

inline uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

inline std::string typeOf(const uint8_t* p) {
  std::string type;
  for (int i = 0; i < 4; ++i) type += (p[i] >= 0x20 && p[i] < 0x7f) ? static_cast<char>(p[i]) : '?';
  return type;
}

}  // namespace png_detail

// The most bytes one picture of width x height may take, its pixels included.
inline size_t pngAllocationBound(uint32_t width, uint32_t height) {
  // 16-bit RGBA rows with their filter bytes: the largest a picture's raw
  // data can be.
  const uint64_t raw = (uint64_t{width} * 8 + 1) * height;
  const uint64_t bound = raw * kPngSlackFactor + kPngSlackBytes;
  return bound > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(bound);
}

// Walks the chunks: nothing when they are sound, else why not (a chunk
// longer than the bytes left, or than the bound of the header's picture, a
// chunk before IHDR).
inline std::optional<std::string> pngChunkProblem(const uint8_t* data, size_t size) {
  // Not a PNG at all: the codec says so in its own words.
  if (size < 8 || std::memcmp(data, png_detail::kPngSignature, 8) != 0) return std::nullopt;
  size_t at = 8;
  size_t bound = 0;
  uint64_t idat = 0;
  while (size - at >= 12) {
    const uint32_t length = png_detail::be32(data + at);
    const std::string type = png_detail::typeOf(data + at + 4);
    if (length > size - at - 12)
      return "its " + type + " chunk claims " + std::to_string(length) + " bytes, more than the file holds";
    if (at == 8) {
      if (type != "IHDR" || length != 13) return std::string("it does not start with its header");
      bound = pngAllocationBound(png_detail::be32(data + at + 8), png_detail::be32(data + at + 12));
    }
    if (length > bound)
      return "its " + type + " chunk of " + std::to_string(length) + " bytes is too large for its picture";
    // The picture data is one stream across its chunks; stb gathers it whole.
    if (type == "IDAT" && (idat += length) > bound) return std::string("its picture data is too large for its picture");
    at += 12 + size_t{length};
    if (type == "IEND") return std::nullopt;
  }
  // Cut short after a whole chunk: the codec finds out whether the picture
  // was complete.
  return std::nullopt;
}

// The sides IHDR states, read straight from the bytes; false when the data
// does not start with a header.
inline bool pngHeaderSides(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
  if (size < 24 || std::memcmp(data, png_detail::kPngSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return false;
  width = png_detail::be32(data + 16);
  height = png_detail::be32(data + 20);
  return true;
}

}  // namespace engine
