// The PNG codec of the browser build, where libpng cannot be had: the
// header-only stb codecs (PNG only; the header is read, and its size checked,
// before any pixel memory is taken). stb's implementation lives here, for
// the inflater (stb_inflate.cpp) too. The chunks are walked first and every
// buffer stb takes is bounded by the picture's size (png_codec.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/image.h"
#include "engine/render/png_chunks.h"
#include "engine/render/png_codec.h"

namespace platform {
namespace {

// The most one of stb's buffers may take while a picture decodes: its
// inflater grows without a limit of its own, so a small IDAT of a small
// picture could inflate to gigabytes. Zero: no decode under way.
thread_local size_t allocationLimit = 0;

void* boundedMalloc(size_t size) {
  if (allocationLimit != 0 && size > allocationLimit) return nullptr;
  return std::malloc(size);
}

void* boundedRealloc(void* p, size_t size) {
  if (allocationLimit != 0 && size > allocationLimit) return nullptr;
  return std::realloc(p, size);
}

}  // namespace
}  // namespace platform

#define STBI_MALLOC(size) platform::boundedMalloc(size)
#define STBI_REALLOC(p, size) platform::boundedRealloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// stb's own backstop is the engine's picture limit; decode() checks the
// lower limit it is given from the header, before any pixel memory is taken.
#define STBI_MAX_DIMENSIONS 4096
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

static_assert(STBI_MAX_DIMENSIONS == engine::kMaxPictureSide);

namespace platform {
namespace {

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<char>*>(context);
  auto* bytes = static_cast<char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

class StbPngCodec final : public engine::PngCodec {
 public:
  engine::PngDecoding decode(const uint8_t* data, size_t size, uint32_t maxSide) const override {
    engine::PngDecoding out;
    int w = 0, h = 0, comp = 0;
    if (size > 0x7fffffff || !stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &comp)) {
      out.error = "not a PNG stb can read";
      return out;
    }
    out.width = static_cast<uint32_t>(w);
    out.height = static_cast<uint32_t>(h);
    if (out.width == 0 || out.height == 0 || out.width > maxSide || out.height > maxSide) {
      out.result = engine::PngDecoding::Result::kTooLarge;
      return out;
    }
    if (auto problem = engine::pngChunkProblem(data, size)) {
      out.error = *problem;
      return out;
    }
    allocationLimit = engine::pngAllocationBound(out.width, out.height);
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &comp, 4);
    allocationLimit = 0;
    if (!pixels) {
      out.error = stbi_failure_reason();
      return out;
    }
    out.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    out.result = engine::PngDecoding::Result::kDecoded;
    return out;
  }

  std::optional<std::vector<char>> encode(const uint8_t* pixels, int width, int height, int channels,
                                          std::string& error) const override {
    std::vector<char> encoded;
    if (!stbi_write_png_to_func(appendBytes, &encoded, width, height, channels, pixels, width * channels)) {
      error = "cannot encode";
      return std::nullopt;
    }
    return encoded;
  }
};

}  // namespace
}  // namespace platform

const engine::PngCodec& engine::pngCodec() {
  static const platform::StbPngCodec codec;
  return codec;
}
