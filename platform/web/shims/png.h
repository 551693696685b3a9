// The subset of libpng's simplified API that the engine uses, for the browser
// build, where libpng cannot be had: decoding and encoding go through the
// header-only stb codecs (PNG only, dimensions capped before allocation).
#pragma once

#include <cstddef>
#include <cstdint>

using png_uint_32 = uint32_t;
using png_alloc_size_t = size_t;
using png_imagep = struct png_image*;

inline constexpr int PNG_IMAGE_VERSION = 1;
inline constexpr uint32_t PNG_FORMAT_RGB = 3;
inline constexpr uint32_t PNG_FORMAT_RGBA = 4;

struct png_image {
  void* opaque = nullptr;
  uint32_t version = 0;
  png_uint_32 width = 0, height = 0;
  uint32_t format = 0, flags = 0, colormap_entries = 0, warning_or_error = 0;
  char message[64] = {};
};

#define PNG_IMAGE_SIZE(image) (static_cast<size_t>((image).width) * (image).height * (image).format)

int png_image_begin_read_from_memory(png_image* image, const void* memory, size_t size);
int png_image_finish_read(png_image* image, const void* background, void* buffer, int row_stride, void* colormap);
void png_image_free(png_image* image);
// With null memory only the size is told; a buffer too small is refused.
int png_image_write_to_memory(png_image* image, void* memory, png_alloc_size_t* memory_bytes, int convert_to_8bit,
                              const void* buffer, int row_stride, const void* colormap);
int png_image_write_to_file(png_image* image, const char* file, int convert_to_8bit, const void* buffer,
                            int row_stride, const void* colormap);
