/*
 * Turns the base64 text of an embedded texture into PNG bytes. The text is decoded first; bytes
 * that already carry the PNG signature are returned as they are, others are inflated once and must
 * then show the signature. Each step that fails sets an error and leaves the PNG empty, and no
 * state is kept between calls.
 */
#include "engine/particles/texture_data.h"

#include <algorithm>
#include <cstring>

#include "engine/core/inflate.h"

namespace engine::particles {
namespace {

// A particle texture is a few kilobytes; the cap stops a "zip bomb" from
// taking the memory of a phone.
constexpr size_t kMaxInflatedBytes = 16u << 20;

int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;  // '-' and '_': the URL-safe alphabet
  if (c == '/' || c == '_') return 63;
  return -1;
}

// gzip or zlib stream to bytes, through the platform's inflater.
bool inflateAuto(const std::vector<unsigned char>& in, std::vector<unsigned char>& out, std::string& error) {
  Inflated inflated = inflateStream(in.data(), in.size(), kMaxInflatedBytes);
  switch (inflated.result) {
    case Inflated::Result::kDone: out = std::move(inflated.bytes); return true;
    case Inflated::Result::kTooLarge: error = "the texture inflates to more than 16 MB"; return false;
    case Inflated::Result::kTruncated: error = "the compressed texture is truncated"; return false;
    case Inflated::Result::kCorrupt: error = "the compressed texture is corrupt"; return false;
    case Inflated::Result::kCannotStart: error = "zlib could not start"; return false;
  }
  return false;
}

}  // namespace

bool decodeBase64(std::string_view text, std::vector<unsigned char>& out) {
  out.clear();
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  bool padding = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    int d = base64Digit(c);
    if (d < 0 || padding) return false;  // data after '=' is not base64 either
    // Digits gather in the low bits, first digit highest, and four make 24 bits or three bytes.
    // "TWFu" is 19, 22, 5, 46, which packs to 0x4D616E, the bytes of "Man".
    bits = (bits << 6) | static_cast<uint32_t>(d);
    if (++count == 4) {
      out.push_back(static_cast<unsigned char>(bits >> 16));
      out.push_back(static_cast<unsigned char>(bits >> 8));
      out.push_back(static_cast<unsigned char>(bits));
      bits = 0;
      count = 0;
    }
  }
  if (count == 1) return false;  // six bits cannot make a byte
  // Leftover digits hold more bits than whole bytes need, and the spare low bits are dropped
  // unchecked. "TQ" is 19, 16: 12 bits worth 1232, and 1232 >> 4 is 77, 'M'. Three digits hold 18
  // bits, so two are dropped.
  if (count == 2) out.push_back(static_cast<unsigned char>(bits >> 4));
  if (count == 3) {
    out.push_back(static_cast<unsigned char>(bits >> 10));
    out.push_back(static_cast<unsigned char>(bits >> 2));
  }
  return true;
}

bool looksLikePng(const std::vector<unsigned char>& bytes) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size test comes first, as std::equal would read past the end of a shorter vector.
  return bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, bytes.begin());
}

DecodedTexture decodeEmbeddedTexture(std::string_view base64) {
  DecodedTexture result;
  std::vector<unsigned char> raw;
  if (!decodeBase64(base64, raw)) {
    result.error = "textureImageData is not base64";
    return result;
  }
  // Text of nothing but blanks or '=' decodes successfully to no bytes, so it is caught here.
  if (raw.empty()) {
    result.error = "textureImageData is empty";
    return result;
  }
  if (looksLikePng(raw)) {
    result.png = std::move(raw);
    return result;
  }
  std::vector<unsigned char> inflated;
  if (!inflateAuto(raw, inflated, result.error)) return result;
  if (!looksLikePng(inflated)) {
    result.error = "textureImageData does not hold a PNG";
    return result;
  }
  result.png = std::move(inflated);
  return result;
}

}  // namespace engine::particles
