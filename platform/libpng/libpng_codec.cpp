// The PNG codec of the desktop and the headless runner: libpng, which checks
// every chunk and handles every colour type. Decoding goes through the full
// API for its limits (sides, chunk sizes, chunk count); writing through the
// simplified one.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "engine/render/png_chunks.h"
#include "engine/render/png_codec.h"

namespace platform {
namespace {

// Ancillary chunks the game never uses: libpng skips them unread instead of
// allocating them (an sPLT may claim gigabytes).
constexpr png_byte kIgnoredChunks[] =
    "bKGD\0cHRM\0cICP\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0"
    "sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt\0";

// One read from memory. Everything that must survive libpng's longjmp on an
// error lives here, outside the frame that calls setjmp.
struct Reading {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint32_t maxSide;
  std::vector<png_bytep> rows;
  engine::PngDecoding out;
};

void readBytes(png_structp png, png_bytep into, png_size_t count) {
  auto* r = static_cast<Reading*>(png_get_io_ptr(png));
  if (count > r->size - r->at) png_error(png, "read beyond end of data");
  std::memcpy(into, r->data + r->at, count);
  r->at += count;
}

void onError(png_structp png, png_const_charp message) {
  static_cast<Reading*>(png_get_error_ptr(png))->out.error = message;
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Decodes into r.out; false (with r.out.error) when libpng gave up.
bool readPixels(png_structp png, png_infop info, Reading& r) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &r, readBytes);
  png_set_user_limits(png, r.maxSide, r.maxSide);
  png_set_chunk_cache_max(png, 64);
  png_set_chunk_malloc_max(png, engine::kPngSlackBytes);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, sizeof kIgnoredChunks / 5);
  png_read_info(png, info);
  const png_byte colour = png_get_color_type(png, info);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != size_t{width} * 4) png_error(png, "unexpected row layout");
  r.out.pixels.resize(size_t{width} * height * 4);
  r.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) r.rows[y] = r.out.pixels.data() + size_t{y} * width * 4;
  png_read_image(png, r.rows.data());
  return true;
}

class LibpngCodec final : public engine::PngCodec {
 public:
  engine::PngDecoding decode(const uint8_t* data, size_t size, uint32_t maxSide) const override {
    Reading r{data, size, 0, maxSide, {}, {}};
    // The sides first, from the header alone: a picture too large costs no
    // memory and says how large it is.
    if (engine::pngHeaderSides(data, size, r.out.width, r.out.height) &&
        (r.out.width == 0 || r.out.height == 0 || r.out.width > maxSide || r.out.height > maxSide)) {
      r.out.result = engine::PngDecoding::Result::kTooLarge;
      return std::move(r.out);
    }
    if (auto problem = engine::pngChunkProblem(data, size)) {
      r.out.error = *problem;
      return std::move(r.out);
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
      png_destroy_read_struct(&png, nullptr, nullptr);
      r.out.error = "out of memory";
      return std::move(r.out);
    }
    const bool decoded = readPixels(png, info, r);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
      r.out.pixels.clear();
      if (r.out.error.empty()) r.out.error = "unreadable";
      return std::move(r.out);
    }
    r.out.result = engine::PngDecoding::Result::kDecoded;
    return std::move(r.out);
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
