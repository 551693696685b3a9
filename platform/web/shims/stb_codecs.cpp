// stb behind the png.h and zlib.h subsets (see those headers).
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "png.h"
#include "zlib.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// Checked from the header, before any pixel memory is taken.
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>

namespace {

// Borrows the caller's bytes without copying them, so they must stay alive from begin_read to
// finish_read.
struct PngState {
  const unsigned char* data;
  int size;
};

// Cuts the reason to the 64 bytes of `message`, closing zero included. In libpng's convention 2
// marks an error and 1 a warning.
void fail(png_image* image, const char* why) {
  std::snprintf(image->message, sizeof image->message, "%s", why);
  image->warning_or_error = 2;
}

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  auto* bytes = static_cast<unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Whole inflated stream of one inflate session, handed out chunk by chunk.
struct InflateState {
  bool gzip = false, zlibHeader = true, done = false;
  // `input` is filled once, by the first inflate call; `output` keeps the whole result until
  // inflateEnd.
  std::vector<unsigned char> input, output;
  size_t handedOut = 0;
};

// Skips a gzip member header; returns the offset of the deflate data or 0.
size_t gzipDataOffset(const std::vector<unsigned char>& in) {
  // A gzip member has at least 10 bytes of fixed header and 8 of trailer; method 8 is deflate.
  if (in.size() < 18 || in[0] != 0x1f || in[1] != 0x8b || in[2] != 8) return 0;
  unsigned flags = in[3];
  size_t at = 10;
  if (flags & 4) {
    if (at + 2 > in.size()) return 0;
    // The extra field starts with its length, low byte first: 05 00 skips 2 + 5 bytes, from 10 to
    // 17. A length that runs past the end is caught by the last check.
    at += 2 + (in[at] | (in[at + 1] << 8));
  }
  // The file name (8) and the comment (16) follow in this order, each ended by a zero byte.
  for (unsigned bit : {8u, 16u}) {
    if (!(flags & bit)) continue;
    while (at < in.size() && in[at] != 0) ++at;
    ++at;
  }
  if (flags & 2) at += 2;
  // Deflate data starts at offset 10 at the earliest, so 0 is free to mean failure.
  return at < in.size() ? at : 0;
}

// Inflates into at most `limit` bytes; a stream that does not fit is refused.
bool inflateAll(InflateState& s, size_t limit) {
  const unsigned char* data = s.input.data();
  size_t size = s.input.size();
  bool raw = false;
  // The two formats cannot be confused: a zlib stream's first byte has 8 in its low four bits, and
  // 0x1f has 15. The gzip header is skipped here, so the decoder must not expect a zlib one.
  if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) {
    size_t offset = gzipDataOffset(s.input);
    if (offset == 0) return false;
    data += offset;
    size -= offset;
    raw = true;
  }
  // The output size is not known beforehand, so each round decodes from the start into a bigger
  // buffer: 64 KiB, 256 KiB, 1, 4 and 16 MiB, then 32 MiB under inflate's limit. stb reports
  // damage and lack of room alike, so a damaged stream goes through every size before it is
  // refused.
  for (size_t capacity = 64 * 1024;; capacity *= 4) {
    if (capacity > limit) capacity = limit;
    s.output.resize(capacity);
    auto* out = reinterpret_cast<char*>(s.output.data());
    auto* in = reinterpret_cast<const char*>(data);
    int n = raw ? stbi_zlib_decode_noheader_buffer(out, static_cast<int>(capacity), in, static_cast<int>(size))
                : stbi_zlib_decode_buffer(out, static_cast<int>(capacity), in, static_cast<int>(size));
    if (n >= 0) {
      // Trimmed to the real length, because inflate takes output.size() as the end of the data.
      s.output.resize(static_cast<size_t>(n));
      return true;
    }
    if (capacity >= limit) return false;
  }
}

}  // namespace

int png_image_begin_read_from_memory(png_image* image, const void* memory, size_t size) {
  int w = 0, h = 0, comp = 0;
  auto* bytes = static_cast<const unsigned char*>(memory);
  // stb takes the length as an int, so bigger inputs are refused before the cast. Only the header
  // is read here, and nothing is allocated for `opaque` on failure.
  if (size > 0x7fffffff || !stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &comp)) {
    fail(image, "not a PNG stb can read");
    return 0;
  }
  image->width = static_cast<png_uint_32>(w);
  image->height = static_cast<png_uint_32>(h);
  image->opaque = new PngState{bytes, static_cast<int>(size)};
  return 1;
}

// Decodes into stb's own memory, then copies tightly packed rows into `buffer`, which must hold
// width * height * channels: 400 bytes for 10x10 RGBA. The caller sets `format` beforehand;
// anything but RGB is delivered as RGBA.
int png_image_finish_read(png_image* image, const void*, void* buffer, int, void*) {
  auto* state = static_cast<PngState*>(image->opaque);
  if (!state) return 0;
  int w = 0, h = 0, comp = 0;
  int want = image->format == PNG_FORMAT_RGB ? 3 : 4;
  unsigned char* pixels = stbi_load_from_memory(state->data, state->size, &w, &h, &comp, want);
  // The state is released whether or not decoding worked, so a second finish_read returns 0.
  png_image_free(image);
  if (!pixels) {
    fail(image, stbi_failure_reason());
    return 0;
  }
  std::memcpy(buffer, pixels, static_cast<size_t>(w) * h * want);
  stbi_image_free(pixels);
  return 1;
}

void png_image_free(png_image* image) {
  delete static_cast<PngState*>(image->opaque);
  // Cleared so that freeing twice does no harm.
  image->opaque = nullptr;
}

namespace {
bool encode(png_image* image, const void* buffer, std::vector<unsigned char>& encoded) {
  int comp = image->format == PNG_FORMAT_RGB ? 3 : 4;
  int w = static_cast<int>(image->width), h = static_cast<int>(image->height);
  if (!stbi_write_png_to_func(appendBytes, &encoded, w, h, comp, buffer, w * comp)) {
    fail(image, "cannot encode");
    return false;
  }
  return true;
}
}  // namespace

// Call it with null memory to learn the size, then again with a buffer; the picture is encoded
// afresh each time. The size needed is stored even when the buffer is too small: offered 100 bytes
// for 250, it returns 0 and leaves 250 in *memory_bytes.
int png_image_write_to_memory(png_image* image, void* memory, png_alloc_size_t* memory_bytes, int,
                              const void* buffer, int, const void*) {
  std::vector<unsigned char> encoded;
  if (!encode(image, buffer, encoded)) return 0;
  bool fits = memory && *memory_bytes >= encoded.size();
  if (fits) std::memcpy(memory, encoded.data(), encoded.size());
  *memory_bytes = encoded.size();
  if (memory && !fits) fail(image, "the buffer is too small");
  return !memory || fits ? 1 : 0;
}

int png_image_write_to_file(png_image* image, const char* file, int, const void* buffer, int, const void*) {
  std::vector<unsigned char> encoded;
  if (!encode(image, buffer, encoded)) return 0;
  std::FILE* f = std::fopen(file, "wb");
  if (!f) {
    fail(image, "cannot open the file");
    return 0;
  }
  bool ok = std::fwrite(encoded.data(), 1, encoded.size(), f) == encoded.size();
  // fclose stands first so the file is closed even after a short write; it can also fail itself,
  // when buffered bytes do not reach the disk.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) fail(image, "cannot write the file");
  return ok ? 1 : 0;
}

// The window-bits argument is ignored, as inflateAll tells gzip from zlib by the first bytes.
int inflateInit2(z_stream* stream, int) {
  stream->state = new InflateState();
  return Z_OK;
}

// The first call must be given the whole compressed stream, which it inflates at once; later calls
// only hand out more of the result. With 100 KiB inflated and 64 KiB of room per call, the first
// returns Z_OK and the second Z_STREAM_END.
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
  // With the state null, a later inflate returns Z_DATA_ERROR and a second inflateEnd does
  // nothing.
  stream->state = nullptr;
  return Z_OK;
}
