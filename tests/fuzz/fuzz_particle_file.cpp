// A particle definition from untrusted bytes: the property-list reader and
// the loader behind it, embedded texture included.
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/particles/particle_config.h"
#include "engine/particles/plist_reader.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::setLogToStderr(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::particles::plist::ReadResult read = engine::particles::plist::readDict(text);
  if (!read.ok && read.error.empty()) std::abort();  // a refusal always says why
  engine::ParticleConfig config = engine::loadParticleConfig(text, "fuzz.plist");
  if (config.valid != read.ok && config.valid) std::abort();
  if (config.maxParticles < 0 || config.maxParticles > engine::kMaxParticlesLimit) std::abort();
  return 0;
}
