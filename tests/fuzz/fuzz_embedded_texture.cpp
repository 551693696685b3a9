// The base64, gzip or zlib text a particle file may embed, decoded to PNG
// bytes and then to a picture, as a particle node does.
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/particles/texture_data.h"
#include "engine/render/image.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::setLogToStderr(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::particles::DecodedTexture texture = engine::particles::decodeEmbeddedTexture(text);
  if (texture.png.empty() == texture.error.empty()) std::abort();  // bytes or a reason, never both
  if (texture.png.empty()) return 0;
  if (!engine::particles::looksLikePng(texture.png)) std::abort();
  engine::decodePng(texture.png.data(), texture.png.size(), "fuzz.plist");
  return 0;
}
