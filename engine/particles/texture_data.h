// Decoding of the texture that particle editors can embed in a definition:
// base64 text of a gzip- or zlib-compressed PNG, or of the PNG itself. The
// result is PNG bytes only; the picture's size is checked when it is decoded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::particles {

struct DecodedTexture {
  std::vector<unsigned char> png;  // empty on failure
  std::string error;               // why, when png is empty
};

// Refuses text that inflates to more than 16 MB.
DecodedTexture decodeEmbeddedTexture(std::string_view base64);

// Base64 in the standard or the URL-safe alphabet ('-' and '_' for '+' and
// '/'), with or without '=' padding. Spaces, tabs and line breaks are skipped,
// as editors wrap long lines; false on any other character, on data after
// padding, and on a lone trailing digit.
bool decodeBase64(std::string_view text, std::vector<unsigned char>& out);

// Bytes start with the eight-byte PNG signature.
bool looksLikePng(const std::vector<unsigned char>& bytes);

}  // namespace engine::particles
