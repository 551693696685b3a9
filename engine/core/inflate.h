// The inflate seam: zlib and gzip streams are inflated through the one
// inflater the platform links (platform/zlib/ natively, stb's in the
// browser), so the engine includes no compression library of its own.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct Inflated {
  enum class Result { kDone, kTooLarge, kTruncated, kCorrupt, kCannotStart };
  Result result = Result::kCorrupt;
  std::vector<unsigned char> bytes;  // the whole stream once kDone
};

// Inflates a zlib or a gzip stream (told apart by its header). A stream that
// inflates to more than `maxBytes` is kTooLarge, found before the memory for
// all of it is taken where the inflater can tell.
Inflated inflateStream(const unsigned char* data, size_t size, size_t maxBytes);

}  // namespace engine
