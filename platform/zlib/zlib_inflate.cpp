// The inflater of the desktop and the headless runner: zlib, a chunk at a
// time, so a bomb is refused as soon as it passes the cap.
#include <zlib.h>

#include <cstring>

#include "engine/core/inflate.h"

namespace engine {

Inflated inflateStream(const unsigned char* data, size_t size, size_t maxBytes) {
  Inflated out;
  z_stream z;
  std::memset(&z, 0, sizeof z);
  // windowBits 15 + 32: zlib detects a zlib or a gzip header itself.
  if (inflateInit2(&z, 15 + 32) != Z_OK) {
    out.result = Inflated::Result::kCannotStart;
    return out;
  }
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  unsigned char chunk[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.bytes.insert(out.bytes.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    if (out.bytes.size() > maxBytes) {
      inflateEnd(&z);
      out.bytes.clear();
      out.result = Inflated::Result::kTooLarge;
      return out;
    }
    // No progress with input left means the stream is cut short.
    if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
      rc = Z_BUF_ERROR;
      break;
    }
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) {
    out.bytes.clear();
    out.result = rc == Z_BUF_ERROR ? Inflated::Result::kTruncated : Inflated::Result::kCorrupt;
    return out;
  }
  out.result = Inflated::Result::kDone;
  return out;
}

}  // namespace engine
