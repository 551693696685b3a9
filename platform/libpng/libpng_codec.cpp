// The PNG codec of the desktop and the headless runner: libpng's simplified
// API, which checks every chunk and handles every colour type.
#include <png.h>

#include <cstring>

#include "engine/render/png_codec.h"

namespace platform {
namespace {

class LibpngCodec final : public engine::PngCodec {
 public:
  engine::PngDecoding decode(const uint8_t* data, size_t size, uint32_t maxSide) const override {
    engine::PngDecoding out;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
      out.error = png.message;
      return out;
    }
    png.format = PNG_FORMAT_RGBA;
    out.width = png.width;
    out.height = png.height;
    if (png.width == 0 || png.height == 0 || png.width > maxSide || png.height > maxSide) {
      png_image_free(&png);
      out.result = engine::PngDecoding::Result::kTooLarge;
      return out;
    }
    out.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
      out.error = png.message;
      out.pixels.clear();
      png_image_free(&png);
      return out;
    }
    out.result = engine::PngDecoding::Result::kDecoded;
    return out;
  }

  std::optional<std::vector<char>> encode(const uint8_t* pixels, int width, int height, int channels,
                                          std::string& error) const override {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    // Asked for the size first, then written into a buffer of that size.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, nullptr)) {
      error = png.message;
      return std::nullopt;
    }
    std::vector<char> encoded(size);
    if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, pixels, 0, nullptr)) {
      error = png.message;
      return std::nullopt;
    }
    encoded.resize(size);
    return encoded;
  }
};

}  // namespace
}  // namespace platform

const engine::PngCodec& engine::pngCodec() {
  static const platform::LibpngCodec codec;
  return codec;
}
