/*
 * Converts RGBA8 pixels between straight and premultiplied alpha, flips and shrinks them, and
 * moves them to and from PNG through the platform's codec. The premultiplied flag travels with the
 * pixels and decides whether a conversion does any work, so code that changes one must keep the
 * other in step. Decoding yields straight alpha, and writing converts a copy back to straight
 * before encoding.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/png_codec.h"

namespace engine {

void Image::premultiply() {
  if (premultiplied) return;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    unsigned a = pixels[i + 3];
    // Adding 127 rounds to nearest instead of down: colour 3 at alpha 128 gives (384 + 127) / 255
    // = 2, where plain division gives 1.
    for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
  }
  premultiplied = true;
}

void Image::unpremultiply() {
  if (!premultiplied) return;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    unsigned a = pixels[i + 3];
    // Alpha 0 would divide by zero; such a texel keeps the colour bytes it has.
    if (a == 0) continue;
    for (int c = 0; c < 3; ++c) {
      unsigned v = (pixels[i + c] * 255u + a / 2) / a;
      // A colour above its alpha would overflow a byte: 200 at alpha 100 gives 510, held to 255.
      // Rounding also loses detail, as 200 at alpha 128 premultiplies to 100 and comes back as
      // 199.
      pixels[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
  }
  premultiplied = false;
}

void Image::flipRows() {
  size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> row(stride);
  // Stops at the middle, or each pair would be swapped back; with an odd height the middle row
  // stays put.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &pixels[y * stride];
    uint8_t* b = &pixels[(height - 1 - y) * stride];
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

Image shrunk(Image image, int factor) {
  if (factor <= 1 || image.empty()) return image;
  Image small{image.width / factor, image.height / factor, image.premultiplied, {}};
  small.pixels.resize(static_cast<size_t>(small.width) * small.height * 4);
  const int area = factor * factor;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy)
          for (int dx = 0; dx < factor; ++dx) sum += image.at(x * factor + dx, y * factor + dy)[c];
        // Half the area rounds to nearest: a 2 x 2 block summing to 10 gives (10 + 2) / 4 = 3.
        small.at(x, y)[c] = static_cast<uint8_t>((sum + area / 2) / area);
      }
  return small;
}

std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& source, int maxSide) {
  const auto limit = static_cast<uint32_t>(maxSide);
  PngDecoding png = pngCodec().decode(data, size, limit);
  if (png.result == PngDecoding::Result::kTooLarge) {
    logLine("render", "picture \"%s\" is %ux%u, more than %u on a side; refused", source.c_str(), png.width, png.height,
            limit);
    return std::nullopt;
  }
  if (png.result != PngDecoding::Result::kDecoded) {
    logLine("render", "cannot decode picture \"%s\": %s", source.c_str(), png.error.c_str());
    return std::nullopt;
  }
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels = std::move(png.pixels);
  return image;
}

bool writePng(const Image& source, const std::string& path, bool keepAlpha) {
  Image image = source;
  image.unpremultiply();
  // Declared outside the branch because `pixels` may point into it until the encoder has run.
  std::vector<uint8_t> rgb;
  const uint8_t* pixels = image.pixels.data();
  if (!keepAlpha) {
    rgb.reserve(image.pixels.size() / 4 * 3);
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
      rgb.insert(rgb.end(), &image.pixels[i], &image.pixels[i + 3]);
    pixels = rgb.data();
  }
  // Encoded in memory first, then put in place atomically: a crash or a full
  // disk never leaves a half-written picture under the name.
  std::string error;
  std::optional<std::vector<char>> encoded =
      pngCodec().encode(pixels, image.width, image.height, keepAlpha ? 4 : 3, error);
  if (!encoded) {
    logLine("render", "cannot write picture \"%s\": %s", path.c_str(), error.c_str());
    return false;
  }
  if (const char* failed = FileSystem::replaceFile(path, std::string_view(encoded->data(), encoded->size()))) {
    logLine("render", "cannot write picture \"%s\": %s: %s", path.c_str(), failed, std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace engine
