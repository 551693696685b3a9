// Decoding of the texture that particle editors can embed in a definition:
// base64 text of a gzip- or zlib-compressed PNG, or of the PNG itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::particles {

struct DecodedTexture {
  std::vector<unsigned char> png;  // empty on failure
  std::string error;               // why, when png is empty
};

// Whitespace inside the base64 text is skipped, as editors wrap long lines.
DecodedTexture decodeEmbeddedTexture(std::string_view base64);

// Standard base64 (with optional '=' padding); false on any other character.
bool decodeBase64(std::string_view text, std::vector<unsigned char>& out);

// Bytes start with the eight-byte PNG signature.
bool looksLikePng(const std::vector<unsigned char>& bytes);

}  // namespace engine::particles
