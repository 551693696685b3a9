/*
 * Turns a particle property list into a ParticleConfig that is usable even when some values are
 * off. The text is parsed into a dictionary, and Loader copies each known key into the config,
 * bounding it and noting what it had to change; rules that need several keys run after that loop.
 * A file that cannot be parsed or has no maxParticles key is refused with a fresh default config
 * and a log line. ParticleConfigCache sits on top: it picks the picture set, and parses a file
 * again only when its time or size has changed.
 */
#include "engine/particles/particle_config.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/particles/plist_reader.h"
#include "engine/particles/texture_data.h"

namespace engine {
namespace {

namespace plist = particles::plist;

// Says what bounded() does with a value outside the range. Spread drops the sign without a note,
// while NonNegative and Unit note each change.
enum class Bound {
  Any,          // any finite value
  NonNegative,  // sizes, lifespans, rates: negatives become 0 (noted)
  Unit,         // colour channels: clamped to 0..1 (noted)
  Spread,       // variances: only the magnitude matters
};

// Beyond these a file is a mistake or an attack: a few thousand particles
// the size of the screen cost seconds a frame. Far above any real effect.
constexpr float kMaxSize = 1024;                             // design points across
constexpr float kMaxSpeed = 5000;                            // design points a second
constexpr float kMaxEmissionRate = 10 * kMaxParticlesLimit;  // a second

// Ties a property list key to the config field it fills. The limit is applied after the bound, and
// its default, FLT_MAX, never clamps, because number() has already refused anything larger.
struct FloatKey {
  const char* key;
  float* target;
  Bound bound;
  float limit = FLT_MAX;  // largest magnitude taken as given
};

// The two sides are judged apart, as 0x0308 passes for the source and fails for the destination.
bool isBlendFactor(uint32_t f, bool source) {
  // GL_ZERO, GL_ONE, GL_SRC_COLOR .. GL_ONE_MINUS_DST_COLOR, the constant
  // colour / alpha factors; GL_SRC_ALPHA_SATURATE only as a source factor.
  if (f == 0 || f == 1 || (f >= 0x0300 && f <= 0x0307) || (f >= 0x8001 && f <= 0x8004)) return true;
  return source && f == 0x0308;
}

// Makes file text fit for a log line: line breaks and tabs are dropped, and anything over 24
// characters is cut, so 30 characters become 24 and three dots.
std::string shortText(const std::string& s) {
  std::string t;
  for (char c : s) {
    if (c != '\n' && c != '\r' && c != '\t') t += c;
  }
  return t.size() > 24 ? t.substr(0, 24) + "..." : t;
}

// Applies one property list to a config, remembering each value it could not
// take as given.
class Loader {
 public:
  // Keeps a reference, so the config must outlive the loader.
  explicit Loader(ParticleConfig& config) : c_(config) {}

  void apply(const plist::Dict& dict) {
    // Built on each call because the rows point into this config's own fields. Keys with a rule of
    // their own, such as maxParticles or emitterType, are left out and handled one by one below.
    const FloatKey floats[] = {
        {"duration", &c_.duration, Bound::Any},
        {"particleLifespan", &c_.lifespan, Bound::NonNegative},
        {"particleLifespanVariance", &c_.lifespanVariance, Bound::Spread},
        {"angle", &c_.angle, Bound::Any},
        {"angleVariance", &c_.angleVariance, Bound::Spread},
        {"speed", &c_.speed, Bound::Any, kMaxSpeed},
        {"speedVariance", &c_.speedVariance, Bound::Spread, kMaxSpeed},
        {"gravityx", &c_.gravity.x, Bound::Any},
        {"gravityy", &c_.gravity.y, Bound::Any},
        {"radialAcceleration", &c_.radialAccel, Bound::Any},
        {"radialAccelVariance", &c_.radialAccelVariance, Bound::Spread},
        {"tangentialAcceleration", &c_.tangentialAccel, Bound::Any},
        {"tangentialAccelVariance", &c_.tangentialAccelVariance, Bound::Spread},
        {"startParticleSize", &c_.startSize, Bound::NonNegative, kMaxSize},
        {"startParticleSizeVariance", &c_.startSizeVariance, Bound::Spread, kMaxSize},
        {"finishParticleSizeVariance", &c_.finishSizeVariance, Bound::Spread, kMaxSize},
        {"startColorRed", &c_.startColor.r, Bound::Unit},
        {"startColorGreen", &c_.startColor.g, Bound::Unit},
        {"startColorBlue", &c_.startColor.b, Bound::Unit},
        {"startColorAlpha", &c_.startColor.a, Bound::Unit},
        {"startColorVarianceRed", &c_.startColorVariance.r, Bound::Unit},
        {"startColorVarianceGreen", &c_.startColorVariance.g, Bound::Unit},
        {"startColorVarianceBlue", &c_.startColorVariance.b, Bound::Unit},
        {"startColorVarianceAlpha", &c_.startColorVariance.a, Bound::Unit},
        {"finishColorRed", &c_.finishColor.r, Bound::Unit},
        {"finishColorGreen", &c_.finishColor.g, Bound::Unit},
        {"finishColorBlue", &c_.finishColor.b, Bound::Unit},
        {"finishColorAlpha", &c_.finishColor.a, Bound::Unit},
        {"finishColorVarianceRed", &c_.finishColorVariance.r, Bound::Unit},
        {"finishColorVarianceGreen", &c_.finishColorVariance.g, Bound::Unit},
        {"finishColorVarianceBlue", &c_.finishColorVariance.b, Bound::Unit},
        {"finishColorVarianceAlpha", &c_.finishColorVariance.a, Bound::Unit},
        {"sourcePositionx", &c_.sourcePosition.x, Bound::Any},
        {"sourcePositiony", &c_.sourcePosition.y, Bound::Any},
        {"sourcePositionVariancex", &c_.sourcePositionVariance.x, Bound::Spread},
        {"sourcePositionVariancey", &c_.sourcePositionVariance.y, Bound::Spread},
        {"rotationStart", &c_.rotationStart, Bound::Any},
        {"rotationStartVariance", &c_.rotationStartVariance, Bound::Spread},
        {"rotationEnd", &c_.rotationEnd, Bound::Any},
        {"rotationEndVariance", &c_.rotationEndVariance, Bound::Spread},
        {"maxRadius", &c_.maxRadius, Bound::Any},
        {"maxRadiusVariance", &c_.maxRadiusVariance, Bound::Spread},
        {"minRadius", &c_.minRadius, Bound::Any},
        {"minRadiusVariance", &c_.minRadiusVariance, Bound::Spread},
        {"rotatePerSecond", &c_.rotatePerSecond, Bound::Any},
        {"rotatePerSecondVariance", &c_.rotatePerSecondVariance, Bound::Spread},
    };

    // Empty means the key was absent and the config's default stands; UINT32_MAX means it was
    // there but unusable, which isBlendFactor refuses.
    std::optional<uint32_t> blendSource, blendDestination;
    std::set<std::string> seen;
    for (const auto& [key, value] : dict.entries) {
      if (!seen.insert(key).second) note(key + " given twice, the last one used");
      bool matched = false;
      for (const FloatKey& f : floats) {
        if (key == f.key) {
          // The order matters: a speedVariance of -6000 first becomes 6000 by its bound, then 5000
          // by its limit. A speed of -6000 keeps its sign and ends at -5000. A value that is not a
          // number leaves the field alone.
          if (std::optional<float> v = number(key, value)) *f.target = limited(key, bounded(key, *v, f.bound), f.limit);
          matched = true;
          break;
        }
      }
      if (matched) continue;
      if (key == "maxParticles") {
        // Set before the number is read, so a file whose maxParticles is unreadable still counts
        // as a particle definition and keeps the default count.
        sawMaxParticles_ = true;
        if (std::optional<float> v = number(key, value)) {
          // Rounded down, then clamped: 12.7 gives 12 and -3 gives 0, and both are noted because
          // the result differs from what was given.
          float clamped = std::clamp(std::floor(*v), 0.0f, static_cast<float>(kMaxParticlesLimit));
          if (clamped != *v) note(key + " " + shortText(value.text) + " clamped to " + std::to_string(int(clamped)));
          c_.maxParticles = static_cast<int>(clamped);
        }
      } else if (key == "finishParticleSize") {
        if (std::optional<float> v = number(key, value)) {
          // The special value is compared before any bounding, so it is stored as it stands,
          // without a note.
          c_.finishSize =
              *v == kSizeSameAsStart ? kSizeSameAsStart : limited(key, bounded(key, *v, Bound::NonNegative), kMaxSize);
        }
      } else if (key == "emissionRate") {
        if (std::optional<float> v = number(key, value)) {
          c_.emissionRate = limited(key, bounded(key, *v, Bound::NonNegative), kMaxEmissionRate);
          // Set only once a number was read, unlike the maxParticles flag; an unreadable rate is
          // therefore derived below as if the key were absent.
          sawEmissionRate_ = true;
        }
      } else if (key == "emitterType") {
        if (std::optional<float> v = number(key, value)) {
          // Compared exactly, so 0.5 is refused and not cut down to 0.
          if (*v == 0 || *v == 1) {
            c_.emitterType = static_cast<EmitterType>(static_cast<int>(*v));
          } else {
            note("emitterType " + shortText(value.text) + " unknown, gravity used");
          }
        }
      } else if (key == "blendFuncSource" || key == "blendFuncDestination") {
        std::optional<float> v = number(key, value);
        auto& slot = key == "blendFuncSource" ? blendSource : blendDestination;
        // Anything that is not a whole number in range cannot be a GL enum.
        slot = v && *v >= 0 && *v <= 65535 && *v == std::floor(*v) ? static_cast<uint32_t>(*v) : UINT32_MAX;
      } else if (key == "textureFileName") {
        if (value.kind == plist::ValueKind::String) {
          c_.textureFileName = trimmed(value.text);
        } else {
          note(key + " is <" + value.tag + ">, not a string");
        }
      } else if (key == "textureImageData") {
        if (value.kind != plist::ValueKind::String) {
          note(key + " is <" + value.tag + ">, not a string");
        } else if (value.text.find_first_not_of(" \t\r\n") != std::string::npos) {
          // Reached only for text that is not blank, so an empty element passes without a note. A
          // failed decode adds its error to the notes and leaves no embedded picture.
          particles::DecodedTexture texture = particles::decodeEmbeddedTexture(value.text);
          if (texture.png.empty()) note(texture.error);
          c_.embeddedPng = std::move(texture.png);
        }
      }
      // Other keys (editor bookkeeping such as configName) carry nothing we use.
    }

    // Waits for the end of the loop, as the two keys can come in either order. The factors stand
    // or fall as a pair: a valid source beside an unknown destination is replaced too, so a mix of
    // file and fallback values never results.
    uint32_t src = blendSource.value_or(c_.blendSource);
    uint32_t dst = blendDestination.value_or(c_.blendDestination);
    if (isBlendFactor(src, true) && isBlendFactor(dst, false)) {
      c_.blendSource = src;
      c_.blendDestination = dst;
    } else {
      note("unknown blend function, (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) used");
      c_.blendSource = kBlendOne;
      c_.blendDestination = kBlendOneMinusSrcAlpha;
    }

    // Every negative duration, -0.5 as much as -20, becomes the single value -1.
    if (c_.duration < 0) c_.duration = -1;
    // Needs the final count and lifespan, so it cannot run inside the loop. With 100 particles
    // living 2 seconds the rate is 50 a second, which keeps about 100 alive; a lifespan of 0 gives
    // 0 and avoids the division.
    if (!sawEmissionRate_) c_.emissionRate = c_.lifespan > 0 ? c_.maxParticles / c_.lifespan : 0;
    // A minute lifespan can push the quotient to infinity. This has to precede the cap, which
    // would turn infinity into the highest rate where 0 is wanted.
    if (!std::isfinite(c_.emissionRate)) c_.emissionRate = 0;
    c_.emissionRate = std::min(c_.emissionRate, kMaxEmissionRate);  // a derived rate is capped silently
  }

  bool sawMaxParticles() const { return sawMaxParticles_; }
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  static std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
  }

  // Notes are only gathered here; loadParticleConfig joins them into one log line.
  void note(std::string text) { notes_.push_back(std::move(text)); }

  // A finite float from <real>, <integer> or a numeric <string>; anything else
  // leaves the default in place.
  std::optional<float> number(const std::string& key, const plist::Value& value) {
    using plist::ValueKind;
    if (value.kind != ValueKind::Real && value.kind != ValueKind::Integer && value.kind != ValueKind::String) {
      note(key + " is <" + value.tag + ">, not a number");
      return std::nullopt;
    }
    std::string t = trimmed(value.text);
    std::string_view digits = t;
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    // strtod in the C locale, as from_chars for doubles is missing from some
    // standard libraries (the browser build's); hex floats stay refused.
    std::string plain(digits);
    char* end = nullptr;
    // An empty text is not parsed, which leaves end null; the test for empty below comes first, so
    // neither end nor plain[0] is looked at then.
    double d = plain.empty() ? 0 : std::strtod(plain.c_str(), &end);
    // The whole text must be used up: "12px" stops at the p and is refused. The space test catches
    // "+ 5", which has lost its plus sign by now and whose blank strtod would skip.
    if (plain.empty() || plain.find_first_of("xX") != std::string::npos || end != plain.c_str() + plain.size() ||
        std::isspace(static_cast<unsigned char>(plain[0]))) {
      note(key + " \"" + shortText(t) + "\" is not a number");
      return std::nullopt;
    }
    // strtod also takes "inf" and "nan", which end here. So does 1e39, a finite double too large
    // for a float; it must not reach the cast below, whose result would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
      note(key + " " + shortText(t) + " is not a finite number");
      return std::nullopt;
    }
    return static_cast<float>(d);
  }

  float bounded(const std::string& key, float v, Bound bound) {
    switch (bound) {
      case Bound::Any: return v;
      case Bound::Spread: return std::fabs(v);
      case Bound::NonNegative:
        if (v < 0) {
          note(key + " negative, 0 used");
          return 0;
        }
        return v;
      case Bound::Unit:
        if (v < 0 || v > 1) {
          note(key + " outside 0..1, clamped");
          return std::clamp(v, 0.0f, 1.0f);
        }
        return v;
    }
    return v;
  }

  // Clamps the magnitude and keeps the sign, so -7000 with a limit of 5000 becomes -5000. The
  // limit is turned into an int only when the value exceeds it, so the default FLT_MAX, too large
  // for an int, never gets that far.
  float limited(const std::string& key, float v, float limit) {
    if (std::fabs(v) <= limit) return v;
    char given[32];
    std::snprintf(given, sizeof given, "%g", v);
    note(key + " " + given + " clamped to " + std::to_string(static_cast<int>(limit)));
    return std::copysign(limit, v);
  }

  ParticleConfig& c_;
  std::vector<std::string> notes_;
  bool sawMaxParticles_ = false;
  bool sawEmissionRate_ = false;
};

// Common exit for files that cannot be used. It builds a new config, so nothing half-loaded leaks
// out, and keeps the name so that the caller can still tell which file it was.
ParticleConfig refused(std::string_view sourceName, const std::string& reason) {
  ParticleConfig config;
  config.sourceName = std::string(sourceName);
  logLine("particles", "cannot use particle file \"%s\": %s", config.sourceName.c_str(), reason.c_str());
  return config;
}

}  // namespace

ParticleConfig loadParticleConfig(std::string_view text, std::string_view sourceName) {
  plist::ReadResult read = plist::readDict(text);
  if (!read.ok) return refused(sourceName, read.error);

  ParticleConfig config;
  config.sourceName = std::string(sourceName);
  Loader loader(config);
  loader.apply(read.dict);
  if (!loader.sawMaxParticles()) return refused(sourceName, "no maxParticles key, not a particle definition");
  // Set only here, after both refusals are behind; corrected values do not make a config invalid.
  config.valid = true;

  const std::vector<std::string>& notes = loader.notes();
  if (!notes.empty()) {
    // One line for the whole file, however many values were off.
    std::string joined;
    constexpr size_t kShown = 4;
    // At most four notes are spelled out: six give four of them and "and 2 more", while exactly
    // four give no such ending.
    for (size_t i = 0; i < notes.size() && i < kShown; ++i) joined += (i ? "; " : "") + notes[i];
    if (notes.size() > kShown) joined += "; and " + std::to_string(notes.size() - kShown) + " more";
    logLine("particles", "particle file \"%s\" loaded with fixes: %s", config.sourceName.c_str(), joined.c_str());
  }
  return config;
}

ParticleConfig loadParticleConfig(std::span<const unsigned char> bytes, std::string_view sourceName) {
  // The view carries its length, so the bytes need no terminating zero.
  return loadParticleConfig(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), sourceName);
}

ParticleConfig loadParticleConfigFile(const std::string& assetName) {
  std::optional<std::string> path = files().resolve(assetName);
  // A name that does not resolve skips the read, and both failures end in the same refusal.
  std::optional<std::vector<unsigned char>> bytes = path ? FileSystem::readFile(*path) : std::nullopt;
  if (!bytes) return refused(assetName, "the file is missing or unreadable");
  return loadParticleConfig(std::span<const unsigned char>(*bytes), assetName);
}

ParticleConfig ParticleConfigCache::load(const std::string& assetName) {
  // Steps down from the wanted set to the nearest one with a copy. If set_ is 3 and only a 2x copy
  // exists, 3 is tried and 2 is taken. Set 1 is taken without a test, so a file missing there too
  // is caught by resolve below.
  int set = set_;
  while (set > 1 && !files().hasSetCopy(set, assetName)) --set;
  // The name enters noted_ only on a fallback, so each asset is reported once, however often it is
  // loaded.
  if (set < set_ && noted_.insert(assetName).second)
    logLine("pictures", "no %dx copy of \"%s\"; using the %dx one", set_, assetName.c_str(), set);
  std::optional<std::string> path = files().resolve(FileSystem::setCopyName(set, assetName));
  if (!path) return refused(assetName, "the file is missing or unreadable");
  std::error_code ec;
  // Taken before the file is read: if it is rewritten in between, the stored time is the older one
  // and the next load reads it again. The error code keeps these calls from throwing; when either
  // fails, the cache is neither consulted nor filled, but the file is still read.
  const auto written = std::filesystem::last_write_time(*path, ec);
  const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(*path, ec);
  auto it = cache_.find(*path);
  if (!ec && it != cache_.end() && it->second.written == written && it->second.size == size) {
    ParticleConfig copy = it->second.config;
    // Entries are keyed by resolved path, which two asset names may share, so the copy gets the
    // name asked for this time.
    copy.sourceName = assetName;
    return copy;
  }
  std::optional<std::vector<unsigned char>> bytes = FileSystem::readFile(*path);
  if (!bytes) return refused(assetName, "the file is missing or unreadable");
  ParticleConfig config = loadParticleConfig(std::span<const unsigned char>(*bytes), assetName);
  config.pictureSet = set;
  if (!ec) {
    // Emptied as a whole when full, before the insertion, which keeps the size within kMaxCached.
    // A config refused for its content is stored too, so an unchanged bad file is not parsed or
    // logged again while its entry lasts.
    if (cache_.size() >= kMaxCached) cache_.clear();
    cache_[*path] = Cached{written, size, config};
  }
  return config;
}

}  // namespace engine
