// The browser's inflater: stb's one-shot zlib decoder (stb's implementation
// is compiled with the PNG codec, stb_png_codec.cpp). stb inflates a whole
// stream into a buffer of a given size, so the buffer grows in steps up to
// twice the cap and the cap is checked on the result.
#include <stb_image.h>

#include <vector>

#include "engine/core/inflate.h"

namespace {

// Skips a gzip member header; returns the offset of the deflate data or 0.
size_t gzipDataOffset(const unsigned char* in, size_t size) {
  if (size < 18 || in[0] != 0x1f || in[1] != 0x8b || in[2] != 8) return 0;
  unsigned flags = in[3];
  size_t at = 10;
  if (flags & 4) {
    if (at + 2 > size) return 0;
    at += 2 + (in[at] | (in[at + 1] << 8));
  }
  for (unsigned bit : {8u, 16u}) {
    if (!(flags & bit)) continue;
    while (at < size && in[at] != 0) ++at;
    ++at;
  }
  if (flags & 2) at += 2;
  return at < size ? at : 0;
}

}  // namespace

namespace engine {

Inflated inflateStream(const unsigned char* data, size_t size, size_t maxBytes) {
  Inflated out;
  bool raw = false;
  if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) {
    size_t offset = gzipDataOffset(data, size);
    if (offset == 0) return out;
    data += offset;
    size -= offset;
    raw = true;
  }
  if (size > 0x7fffffff) return out;
  // stb cannot tell a full buffer from a corrupt stream: past twice the cap
  // a stream is called corrupt.
  const size_t limit = maxBytes * 2 < 0x7fffffff ? maxBytes * 2 : 0x7fffffff;
  for (size_t capacity = 64 * 1024;; capacity *= 4) {
    if (capacity > limit) capacity = limit;
    out.bytes.resize(capacity);
    auto* to = reinterpret_cast<char*>(out.bytes.data());
    auto* from = reinterpret_cast<const char*>(data);
    int n = raw ? stbi_zlib_decode_noheader_buffer(to, static_cast<int>(capacity), from, static_cast<int>(size))
                : stbi_zlib_decode_buffer(to, static_cast<int>(capacity), from, static_cast<int>(size));
    if (n >= 0) {
      out.bytes.resize(static_cast<size_t>(n));
      if (out.bytes.size() > maxBytes) {
        out.bytes.clear();
        out.result = Inflated::Result::kTooLarge;
        return out;
      }
      out.result = Inflated::Result::kDone;
      return out;
    }
    if (capacity >= limit) break;
  }
  out.bytes.clear();
  return out;
}

}  // namespace engine
