// The PNG codec seam: the engine reads and writes pictures through the one
// codec its platform links (platform/libpng/ on the desktop and headless,
// platform/web/ over stb in the browser). Pixels are straight RGBA8, or RGB8
// when written without alpha, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PngDecoding {
  enum class Result { kDecoded, kUnreadable, kTooLarge };
  Result result = Result::kUnreadable;
  uint32_t width = 0, height = 0;  // from the header; also set when too large
  std::vector<uint8_t> pixels;     // width * height * 4 once decoded
  std::string error;               // the codec's own words when unreadable
};

class PngCodec {
 public:
  virtual ~PngCodec() = default;
  // Reads the header first: a side of 0 or beyond maxSide is kTooLarge
  // before any pixel memory is taken. Any PNG (palette, grey, 16-bit,
  // interlaced) decodes to RGBA8.
  virtual PngDecoding decode(const uint8_t* data, size_t size, uint32_t maxSide) const = 0;
  // `channels` bytes a pixel (3 or 4); nothing, with `error`, on failure.
  virtual std::optional<std::vector<char>> encode(const uint8_t* pixels, int width, int height, int channels,
                                                  std::string& error) const = 0;
};

// The codec this build links; each platform's build supplies exactly one.
const PngCodec& pngCodec();

}  // namespace engine
