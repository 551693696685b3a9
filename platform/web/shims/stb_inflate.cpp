// stb's inflate behind the zlib.h subset (see that header); stb's
// implementation is compiled with the PNG codec (stb_png_codec.cpp).
#include <stb_image.h>

#include <cstring>
#include <vector>

#include "zlib.h"

namespace {

// Whole inflated stream of one inflate session, handed out chunk by chunk.
struct InflateState {
  bool gzip = false, zlibHeader = true, done = false;
  std::vector<unsigned char> input, output;
  size_t handedOut = 0;
};

// Skips a gzip member header; returns the offset of the deflate data or 0.
size_t gzipDataOffset(const std::vector<unsigned char>& in) {
  if (in.size() < 18 || in[0] != 0x1f || in[1] != 0x8b || in[2] != 8) return 0;
  unsigned flags = in[3];
  size_t at = 10;
  if (flags & 4) {
    if (at + 2 > in.size()) return 0;
    at += 2 + (in[at] | (in[at + 1] << 8));
  }
  for (unsigned bit : {8u, 16u}) {
    if (!(flags & bit)) continue;
    while (at < in.size() && in[at] != 0) ++at;
    ++at;
  }
  if (flags & 2) at += 2;
  return at < in.size() ? at : 0;
}

// Inflates into at most `limit` bytes; a stream that does not fit is refused.
bool inflateAll(InflateState& s, size_t limit) {
  const unsigned char* data = s.input.data();
  size_t size = s.input.size();
  bool raw = false;
  if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) {
    size_t offset = gzipDataOffset(s.input);
    if (offset == 0) return false;
    data += offset;
    size -= offset;
    raw = true;
  }
  for (size_t capacity = 64 * 1024;; capacity *= 4) {
    if (capacity > limit) capacity = limit;
    s.output.resize(capacity);
    auto* out = reinterpret_cast<char*>(s.output.data());
    auto* in = reinterpret_cast<const char*>(data);
    int n = raw ? stbi_zlib_decode_noheader_buffer(out, static_cast<int>(capacity), in, static_cast<int>(size))
                : stbi_zlib_decode_buffer(out, static_cast<int>(capacity), in, static_cast<int>(size));
    if (n >= 0) {
      s.output.resize(static_cast<size_t>(n));
      return true;
    }
    if (capacity >= limit) return false;
  }
}

}  // namespace

int inflateInit2(z_stream* stream, int) {
  stream->state = new InflateState();
  return Z_OK;
}

int inflate(z_stream* stream, int) {
  auto* s = static_cast<InflateState*>(stream->state);
  if (!s) return Z_DATA_ERROR;
  if (!s->done) {
    s->input.assign(stream->next_in, stream->next_in + stream->avail_in);
    stream->next_in += stream->avail_in;
    stream->avail_in = 0;
    // Far past what any caller accepts: the caller's own cap then speaks.
    if (!inflateAll(*s, 32u << 20)) return Z_DATA_ERROR;
    s->done = true;
  }
  size_t left = s->output.size() - s->handedOut;
  size_t n = left < stream->avail_out ? left : stream->avail_out;
  std::memcpy(stream->next_out, s->output.data() + s->handedOut, n);
  s->handedOut += n;
  stream->next_out += n;
  stream->avail_out -= static_cast<uInt>(n);
  return s->handedOut == s->output.size() ? Z_STREAM_END : Z_OK;
}

int inflateEnd(z_stream* stream) {
  delete static_cast<InflateState*>(stream->state);
  stream->state = nullptr;
  return Z_OK;
}
