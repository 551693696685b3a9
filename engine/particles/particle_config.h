// The settings of one particle effect, and the loader for the XML property
// list files that particle editors export.
//
// Every "...Variance" is the half-width of a uniform spread: a value v with
// variance w is drawn from [v - w, v + w]. Angles are in degrees, counted
// anticlockwise from the +x axis (y points up). Times are in seconds, lengths
// in design points.
//
// A file that cannot be used (missing, empty, not a property list, malformed
// XML) gives a config with valid == false and maxParticles == 0, so an emitter
// built from it shows nothing. Each load writes at most one log line (tag
// "particles"): the reason a file was refused, or the values that had to be
// replaced or clamped in a file that was otherwise fine (sizes, speeds and
// emission rates beyond any real effect are clamped too, and keys given twice
// are noted: the last one counts).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

enum class EmitterType {
  Gravity = 0,  // particles fly with a speed and direction, pulled by gravity
  Radial = 1,   // particles circle the origin with a shrinking or growing radius
};

// OpenGL blend factors used as defaults (GL_ONE, GL_ONE_MINUS_SRC_ALPHA).
inline constexpr uint32_t kBlendOne = 1;
inline constexpr uint32_t kBlendOneMinusSrcAlpha = 771;

// finishSize value meaning "the particle keeps its start size".
inline constexpr float kSizeSameAsStart = -1;

inline constexpr int kMaxParticlesLimit = 5000;

struct ParticleConfig {
  bool valid = false;      // a definition was read; false for a refused file
  std::string sourceName;  // file name for messages

  int maxParticles = 0;    // 0 .. kMaxParticlesLimit alive at once
  float duration = -1;     // seconds of emission; -1 emits until stopped
  float emissionRate = 0;  // particles per second; the loader defaults it
                           // to maxParticles / lifespan when a file has none

  float lifespan = 1, lifespanVariance = 0;
  float angle = 90, angleVariance = 0;
  Vec2 sourcePosition;          // the emitter's starting position
  Vec2 sourcePositionVariance;  // spread of the spawn point around the emitter

  EmitterType emitterType = EmitterType::Gravity;
  // Gravity mode.
  float speed = 0, speedVariance = 0;
  Vec2 gravity;
  float radialAccel = 0, radialAccelVariance = 0;          // away from the origin
  float tangentialAccel = 0, tangentialAccelVariance = 0;  // anticlockwise
  // Radial mode: the radius runs from maxRadius at birth to minRadius at death.
  float maxRadius = 0, maxRadiusVariance = 0;
  float minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees per second

  float startSize = 16, startSizeVariance = 0;
  float finishSize = kSizeSameAsStart, finishSizeVariance = 0;
  float rotationStart = 0, rotationStartVariance = 0;
  float rotationEnd = 0, rotationEndVariance = 0;
  // Straight-alpha colours, channels 0..1.
  Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Color4F finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};

  uint32_t blendSource = kBlendOne;
  uint32_t blendDestination = kBlendOneMinusSrcAlpha;

  std::string textureFileName;             // picture to load when no PNG is embedded
  std::vector<unsigned char> embeddedPng;  // decoded textureImageData, PNG bytes
  int pictureSet = 1;                      // the set the file came from: its embedded picture's texels a point
};

// Parses a definition held in memory; sourceName is used in the log line.
ParticleConfig loadParticleConfig(std::span<const unsigned char> bytes, std::string_view sourceName);
ParticleConfig loadParticleConfig(std::string_view text, std::string_view sourceName);
// Reads and parses an asset by bare name (see FileSystem::resolve).
ParticleConfig loadParticleConfigFile(const std::string& assetName);

// Effects are made again and again (every burst of stars), so the director
// keeps what each file gave: while a file is unchanged on disk, later loads
// return its definition without reading, parsing or logging again.
//
// A file of the picture set in use ("2x/NAME") is read in place of the plain
// one when there is such a copy; the plain one otherwise.
class ParticleConfigCache {
 public:
  ParticleConfig load(const std::string& assetName);
  void setPictureSet(int set) { set_ = set; }

 private:
  struct Cached {
    std::filesystem::file_time_type written;
    std::uintmax_t size;
    ParticleConfig config;
  };
  static constexpr size_t kMaxCached = 64;
  std::map<std::string, Cached> cache_;  // keyed by where the file was found
  int set_ = 1;
  std::set<std::string> noted_;  // names whose fallback was logged
};

}  // namespace engine
