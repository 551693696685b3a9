// The subset of zlib's inflate API that the engine uses, for the browser
// build: one-shot inflation of zlib or gzip streams through stb's decoder,
// handed out in the caller's chunks.
#pragma once

#include <cstddef>

using Bytef = unsigned char;
using uInt = unsigned int;

inline constexpr int Z_OK = 0;
inline constexpr int Z_STREAM_END = 1;
inline constexpr int Z_NO_FLUSH = 0;
inline constexpr int Z_DATA_ERROR = -3;
inline constexpr int Z_MEM_ERROR = -4;
inline constexpr int Z_BUF_ERROR = -5;

struct z_stream {
  Bytef* next_in = nullptr;
  uInt avail_in = 0;
  Bytef* next_out = nullptr;
  uInt avail_out = 0;
  void* state = nullptr;
};

int inflateInit2(z_stream* stream, int windowBits);
int inflate(z_stream* stream, int flush);
int inflateEnd(z_stream* stream);
