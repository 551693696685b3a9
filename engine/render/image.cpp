#include "engine/render/image.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/file_system.h"
#include "engine/core/log.h"

namespace engine {

void Image::premultiply() {
  if (premultiplied) return;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    unsigned a = pixels[i + 3];
    for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
  }
  premultiplied = true;
}

void Image::unpremultiply() {
  if (!premultiplied) return;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    unsigned a = pixels[i + 3];
    if (a == 0) continue;
    for (int c = 0; c < 3; ++c) {
      unsigned v = (pixels[i + c] * 255u + a / 2) / a;
      pixels[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
  }
  premultiplied = false;
}

void Image::flipRows() {
  size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> row(stride);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &pixels[y * stride];
    uint8_t* b = &pixels[(height - 1 - y) * stride];
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& source, int maxSide) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    logLine("render", "cannot decode picture \"%s\": %s", source.c_str(), png.message);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  const auto limit = static_cast<png_uint_32>(maxSide);
  if (png.width == 0 || png.height == 0 || png.width > limit || png.height > limit) {
    logLine("render", "picture \"%s\" is %ux%u, more than %u on a side; refused", source.c_str(), png.width,
            png.height, limit);
    png_image_free(&png);
    return std::nullopt;
  }
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    logLine("render", "cannot decode picture \"%s\": %s", source.c_str(), png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

bool writePng(const Image& source, const std::string& path, bool keepAlpha) {
  Image image = source;
  image.unpremultiply();
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgb;
  const void* buffer = image.pixels.data();
  if (!keepAlpha) {
    png.format = PNG_FORMAT_RGB;
    rgb.reserve(image.pixels.size() / 4 * 3);
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) rgb.insert(rgb.end(), &image.pixels[i], &image.pixels[i + 3]);
    buffer = rgb.data();
  }
  // Encoded in memory first, then put in place atomically: a crash or a full
  // disk never leaves a half-written picture under the name.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, buffer, 0, nullptr)) {
    logLine("render", "cannot write picture \"%s\": %s", path.c_str(), png.message);
    return false;
  }
  std::vector<char> encoded(size);
  if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, buffer, 0, nullptr)) {
    logLine("render", "cannot write picture \"%s\": %s", path.c_str(), png.message);
    return false;
  }
  if (const char* failed = FileSystem::replaceFile(path, std::string_view(encoded.data(), size))) {
    logLine("render", "cannot write picture \"%s\": %s: %s", path.c_str(), failed, std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace engine
