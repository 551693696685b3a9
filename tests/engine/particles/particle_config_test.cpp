/*
 * Feeds particle definitions in plist form to the loader and checks the resulting ParticleConfig
 * together with what was logged. Small helpers assemble the plist text, loadParticleConfig turns
 * it into a config, and a ParticleLog living around the call collects the log lines. Two outcomes
 * are kept apart: a refused text gives valid == false and an empty config, while a readable one
 * with bad values stays valid with those values clamped or defaulted. Either way one log line is
 * expected. The tests that load by file name share the engine's global asset root, so they point
 * it at a temporary folder and afterwards put back any earlier root.
 */
#include "engine/particles/particle_config.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/core/file_system.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using engine::ParticleConfig;
using particles_test::base64;
using particles_test::deflated;
using particles_test::intKey;
using particles_test::ParticleLog;
using particles_test::plistWith;
using particles_test::realKey;
using particles_test::textureKey;

// Ties a plist key to the value written for it and to a reader for the config field it should
// reach. The same rows build the text and check the result, so a new float key needs just one new
// row.
struct FloatField {
  const char* key;
  float value;
  std::function<float(const ParticleConfig&)> read;
};

// Every float key with a value no other key has, so a key stored in the
// wrong field shows up.
const std::vector<FloatField>& floatFields() {
  // Built on first use and kept, so the returned reference stays good. Values must survive loading
  // untouched: colours lie within 0..1 and sizes and times are not negative, otherwise clamping
  // would change them and add a log line. They must also fit in six decimals, because
  // std::to_string writes no more.
  static const std::vector<FloatField> fields = {
      {"duration", 2.5f, [](const ParticleConfig& c) { return c.duration; }},
      {"particleLifespan", 1.25f, [](const ParticleConfig& c) { return c.lifespan; }},
      {"particleLifespanVariance", 0.375f, [](const ParticleConfig& c) { return c.lifespanVariance; }},
      {"angle", 33.5f, [](const ParticleConfig& c) { return c.angle; }},
      {"angleVariance", 12.0f, [](const ParticleConfig& c) { return c.angleVariance; }},
      {"speed", 140.0f, [](const ParticleConfig& c) { return c.speed; }},
      {"speedVariance", 21.0f, [](const ParticleConfig& c) { return c.speedVariance; }},
      {"gravityx", -3.0f, [](const ParticleConfig& c) { return c.gravity.x; }},
      {"gravityy", -98.0f, [](const ParticleConfig& c) { return c.gravity.y; }},
      {"radialAcceleration", -7.0f, [](const ParticleConfig& c) { return c.radialAccel; }},
      {"radialAccelVariance", 4.5f, [](const ParticleConfig& c) { return c.radialAccelVariance; }},
      {"tangentialAcceleration", 8.0f, [](const ParticleConfig& c) { return c.tangentialAccel; }},
      {"tangentialAccelVariance", 5.5f, [](const ParticleConfig& c) { return c.tangentialAccelVariance; }},
      {"startParticleSize", 31.0f, [](const ParticleConfig& c) { return c.startSize; }},
      {"startParticleSizeVariance", 6.0f, [](const ParticleConfig& c) { return c.startSizeVariance; }},
      {"finishParticleSize", 9.0f, [](const ParticleConfig& c) { return c.finishSize; }},
      {"finishParticleSizeVariance", 2.0f, [](const ParticleConfig& c) { return c.finishSizeVariance; }},
      {"startColorRed", 0.11f, [](const ParticleConfig& c) { return c.startColor.r; }},
      {"startColorGreen", 0.12f, [](const ParticleConfig& c) { return c.startColor.g; }},
      {"startColorBlue", 0.13f, [](const ParticleConfig& c) { return c.startColor.b; }},
      {"startColorAlpha", 0.14f, [](const ParticleConfig& c) { return c.startColor.a; }},
      {"startColorVarianceRed", 0.21f, [](const ParticleConfig& c) { return c.startColorVariance.r; }},
      {"startColorVarianceGreen", 0.22f, [](const ParticleConfig& c) { return c.startColorVariance.g; }},
      {"startColorVarianceBlue", 0.23f, [](const ParticleConfig& c) { return c.startColorVariance.b; }},
      {"startColorVarianceAlpha", 0.24f, [](const ParticleConfig& c) { return c.startColorVariance.a; }},
      {"finishColorRed", 0.31f, [](const ParticleConfig& c) { return c.finishColor.r; }},
      {"finishColorGreen", 0.32f, [](const ParticleConfig& c) { return c.finishColor.g; }},
      {"finishColorBlue", 0.33f, [](const ParticleConfig& c) { return c.finishColor.b; }},
      {"finishColorAlpha", 0.34f, [](const ParticleConfig& c) { return c.finishColor.a; }},
      {"finishColorVarianceRed", 0.41f, [](const ParticleConfig& c) { return c.finishColorVariance.r; }},
      {"finishColorVarianceGreen", 0.42f, [](const ParticleConfig& c) { return c.finishColorVariance.g; }},
      {"finishColorVarianceBlue", 0.43f, [](const ParticleConfig& c) { return c.finishColorVariance.b; }},
      {"finishColorVarianceAlpha", 0.44f, [](const ParticleConfig& c) { return c.finishColorVariance.a; }},
      {"sourcePositionx", 160.0f, [](const ParticleConfig& c) { return c.sourcePosition.x; }},
      {"sourcePositiony", 240.0f, [](const ParticleConfig& c) { return c.sourcePosition.y; }},
      {"sourcePositionVariancex", 17.0f, [](const ParticleConfig& c) { return c.sourcePositionVariance.x; }},
      {"sourcePositionVariancey", 19.0f, [](const ParticleConfig& c) { return c.sourcePositionVariance.y; }},
      {"rotationStart", 45.0f, [](const ParticleConfig& c) { return c.rotationStart; }},
      {"rotationStartVariance", 15.0f, [](const ParticleConfig& c) { return c.rotationStartVariance; }},
      {"rotationEnd", 270.0f, [](const ParticleConfig& c) { return c.rotationEnd; }},
      {"rotationEndVariance", 25.0f, [](const ParticleConfig& c) { return c.rotationEndVariance; }},
      {"maxRadius", 120.0f, [](const ParticleConfig& c) { return c.maxRadius; }},
      {"maxRadiusVariance", 10.5f, [](const ParticleConfig& c) { return c.maxRadiusVariance; }},
      {"minRadius", 3.0f, [](const ParticleConfig& c) { return c.minRadius; }},
      {"minRadiusVariance", 1.5f, [](const ParticleConfig& c) { return c.minRadiusVariance; }},
      {"rotatePerSecond", -36.0f, [](const ParticleConfig& c) { return c.rotatePerSecond; }},
      {"rotatePerSecondVariance", 7.5f, [](const ParticleConfig& c) { return c.rotatePerSecondVariance; }},
      {"emissionRate", 44.0f, [](const ParticleConfig& c) { return c.emissionRate; }},
  };
  return fields;
}

// A 1x1 opaque red RGBA picture.
std::vector<unsigned char> tinyPng() {
  const std::vector<unsigned char> scanline = {0, 255, 0, 0, 255};  // filter byte, then RGBA
  // Window bits of 15 make zlib write its own header and checksum around the data, which is the
  // form PNG requires for its image data.
  return particles_test::pngWithHeader(1, 1, deflated(scanline, 15));
}

// ---- Reading a complete definition ----

TEST(ParticleConfigLoad, ReadsEveryKeyIntoItsField) {
  std::string body = "<!-- written by our effect generator -->\n";
  // The explicit emissionRate of 44 differs from the 250 / 1.25 = 200 that would be derived
  // without the key, so the check also shows that a given rate wins.
  for (const FloatField& f : floatFields()) body += realKey(f.key, std::to_string(f.value));
  // Emitter type 1 means Radial, whereas the default is Gravity, so the test cannot pass on a key
  // that was skipped.
  body += intKey("maxParticles", "250") + intKey("emitterType", "1") + intKey("blendFuncSource", "770") +
          intKey("blendFuncDestination", "1");
  // Entities, character references and CDATA all end up in plain text.
  body +=
      "<key>textureFileName</key><string> s&amp;t&#97;&#x72;&apos;&quot;&lt;&gt;&#xE9;<![CDATA[<1>]]>.png "
      "</string>\n";
  body += "<key>configName</key><string>ignored by the loader</string>\n";
  // An unused key may hold a nested container. The parser has to step over the whole array without
  // losing its place and without logging.
  body += "<key>someArray</key><array><real>1</real></array>\n";

  ParticleLog log;
  ParticleConfig c = engine::loadParticleConfig(plistWith(body), "every_key.plist");
  EXPECT_TRUE(c.valid);
  EXPECT_EQ(c.sourceName, "every_key.plist");
  for (const FloatField& f : floatFields()) EXPECT_FLOAT_EQ(f.read(c), f.value) << f.key;
  EXPECT_EQ(c.maxParticles, 250);
  EXPECT_EQ(c.emitterType, engine::EmitterType::Radial);
  EXPECT_EQ(c.blendSource, 770u);
  EXPECT_EQ(c.blendDestination, 1u);
  // The spaces at both ends are trimmed, &#97; and &#x72; become "a" and "r", and &#xE9; becomes
  // the two UTF-8 bytes C3 A9. The CDATA part keeps its angle brackets as text instead of opening
  // a tag.
  EXPECT_EQ(c.textureFileName, "s&tar'\"<>\xC3\xA9<1>.png");
  EXPECT_TRUE(c.embeddedPng.empty());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(ParticleConfigLoad, DefaultsWhenOptionalKeysAreAbsent) {
  ParticleLog log;
  ParticleConfig c = engine::loadParticleConfig(
      plistWith(intKey("maxParticles", "60") + realKey("particleLifespan", "1.5")), "sparse.plist");
  ASSERT_TRUE(c.valid);
  // Here 60 / 1.5 = 40 particles a second, the rate at which births balance deaths with the system
  // full.
  EXPECT_FLOAT_EQ(c.emissionRate, 40.0f);  // maxParticles / lifespan
  EXPECT_EQ(c.duration, -1);
  // A marker value, not a real size: the emitter reads it as "keep the size the particle was born
  // with".
  EXPECT_EQ(c.finishSize, engine::kSizeSameAsStart);
  EXPECT_EQ(c.emitterType, engine::EmitterType::Gravity);
  EXPECT_EQ(c.blendSource, engine::kBlendOne);
  EXPECT_EQ(c.blendDestination, engine::kBlendOneMinusSrcAlpha);
  EXPECT_TRUE(log.lines.empty());
}

TEST(ParticleConfigLoad, EmbeddedTextureRoundTripsFromEveryEncoding) {
  const std::vector<unsigned char> png = tinyPng();
  struct Case {
    const char* name;
    std::vector<unsigned char> stored;
    unsigned char firstByte;  // shows the fixture is in the format it claims
  };
  // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own. The first
  // bytes tell the three forms apart: 1F starts gzip, 78 a zlib stream with a 32K window, and 89
  // the PNG signature.
  const Case cases[] = {
      {"gzip", deflated(png, 15 + 16), 0x1F},
      {"zlib", deflated(png, 15), 0x78},
      {"uncompressed", png, 0x89},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(k.stored[0], k.firstByte);
    ParticleLog log;
    ParticleConfig c = engine::loadParticleConfig(
        plistWith(intKey("maxParticles", "10") + textureKey(base64(k.stored))), "embedded.plist");
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.embeddedPng, png);
    EXPECT_TRUE(log.lines.empty());
  }
}

// ---- Files that are broken or carry bad values ----

struct BrokenCase {
  const char* name;
  std::string text;
  // False when the whole text is refused, true when it was read and only single values had to be
  // replaced.
  bool valid;
  const char* logged;  // part of the single log line
  // Runs for refused and accepted texts alike, so a refused one is also checked for leftovers from
  // keys read before the error.
  std::function<void(const ParticleConfig&)> check;
};

TEST(ParticleConfigLoad, BrokenFilesGiveAnEmptyOrClampedConfigAndOneLogLine) {
  const std::string full = plistWith(intKey("maxParticles", "80") + realKey("speed", "12"));
  const std::vector<unsigned char> png = tinyPng();
  std::vector<unsigned char> cutGzip = deflated(png, 15 + 16);
  // Half the stream keeps the gzip header, so the data is still recognised as gzip and fails while
  // unpacking.
  cutGzip.resize(cutGzip.size() / 2);
  std::string deep = "<plist>";
  // None of the 200 dicts is closed, yet the row expects the complaint about depth. The nesting
  // limit must therefore trip before the parser reaches the end of the text.
  for (int i = 0; i < 200; ++i) deep += "<dict>";

  // With both the count and the rate at zero, an emitter made from the config produces nothing.
  auto empty = [](const ParticleConfig& c) {
    EXPECT_EQ(c.maxParticles, 0);
    EXPECT_EQ(c.emissionRate, 0);
  };
  // Rows down to "nested too deep" are refused outright; from "wrong value types" on, the config
  // stays valid. The cuts are placed by searching the good text: find("<real>") + 4 leaves "<rea",
  // which the message quotes as the tag it ended in, and find("12</real>") + 1 leaves just the "1"
  // of the value.
  const std::vector<BrokenCase> cases = {
      {"empty file", "", false, "empty", empty},
      {"truncated mid-tag", full.substr(0, full.find("<real>") + 4), false, "ends inside the tag <rea>", empty},
      {"truncated mid-value", full.substr(0, full.find("12</real>") + 1), false, "ends inside <real>", empty},
      {"not XML", "maxParticles = 80\n", false, "text outside", empty},
      {"XML but not a plist", "<html><body>snow</body></html>", false, "<html>", empty},
      {"binary plist", "bplist00\x01\x02", false, "binary", empty},
      {"mismatched tags", plistWith("<key>maxParticles</key><integer>5</real>"), false, "closes", empty},
      {"unknown entity", plistWith("<key>maxParticles</key><integer>&five;</integer>"), false, "&five;", empty},
      {"key without a value", plistWith(intKey("maxParticles", "5") + "<key>speed</key>"), false, "speed", empty},
      {"no maxParticles", plistWith(realKey("speed", "3")), false, "maxParticles", empty},
      {"nested too deep", deep, false, "deeply", empty},
      {"wrong value types",
       plistWith(intKey("maxParticles", "20") + "<key>angle</key><true/>\n<key>speed</key><string>fast</string>\n" +
                 "<key>startColorRed</key><dict/>\n<key>textureFileName</key><real>3</real>\n"),
       true, "angle is <true>",
       [](const ParticleConfig& c) {
         // Four keys carry the wrong type, but they share one log line. Each of those fields keeps
         // its default, while the correct maxParticles next to them is still used.
         EXPECT_EQ(c.maxParticles, 20);
         EXPECT_EQ(c.angle, 90);
         EXPECT_EQ(c.speed, 0);
         EXPECT_EQ(c.startColor.r, 1);
         EXPECT_EQ(c.textureFileName, "");
       }},
      {"huge maxParticles", plistWith(intKey("maxParticles", "900000000") + realKey("particleLifespan", "2")), true,
       "clamped to 5000",
       [](const ParticleConfig& c) {
         EXPECT_EQ(c.maxParticles, engine::kMaxParticlesLimit);
         // The derived rate uses the clamped count: 5000 / 2 = 2500, not 900000000 / 2.
         EXPECT_FLOAT_EQ(c.emissionRate, 2500);
       }},
      {"negative sizes and life",
       plistWith(intKey("maxParticles", "20") + realKey("startParticleSize", "-4") +
                 realKey("finishParticleSize", "-7") + realKey("particleLifespan", "-2") +
                 realKey("emissionRate", "-9")),
       true, "startParticleSize negative",
       [](const ParticleConfig& c) {
         EXPECT_EQ(c.startSize, 0);
         EXPECT_EQ(c.finishSize, 0);
         EXPECT_EQ(c.lifespan, 0);
         // A negative rate becomes 0 and is not replaced by a derived one, which here would divide
         // by the lifespan just clamped to 0.
         EXPECT_EQ(c.emissionRate, 0);
       }},
      {"NaN and infinities",
       plistWith(intKey("maxParticles", "nan") + realKey("startParticleSize", "NaN") + realKey("speed", "inf") +
                 realKey("gravityy", "1e39") + realKey("emissionRate", "-inf")),
       true, "not a finite number",
       [](const ParticleConfig& c) {
         // The key is present but unusable, so the count falls to 0 and the config stays valid.
         // Leaving the key out altogether is what gets a file refused.
         EXPECT_EQ(c.maxParticles, 0);
         EXPECT_EQ(c.startSize, 16);
         EXPECT_EQ(c.speed, 0);
         // 1e39 is an ordinary number in the text but exceeds the largest float, about 3.4e38, so
         // it has to be treated like an infinity.
         EXPECT_EQ(c.gravity.y, 0);
         // Only bounds are checked here: whatever replaces the infinite rate must be finite and
         // not negative.
         EXPECT_TRUE(std::isfinite(c.emissionRate));
         EXPECT_GE(c.emissionRate, 0);
       }},
      {"colours outside 0..1",
       plistWith(intKey("maxParticles", "5") + realKey("startColorRed", "1.5") + realKey("finishColorAlpha", "-0.5")),
       true, "outside 0..1",
       [](const ParticleConfig& c) {
         // Each value moves to the nearer end of the range: 1.5 comes down to 1 and -0.5 goes up
         // to 0.
         EXPECT_EQ(c.startColor.r, 1);
         EXPECT_EQ(c.finishColor.a, 0);
       }},
      {"unknown blend enum",
       plistWith(intKey("maxParticles", "5") + intKey("blendFuncSource", "770") +
                 intKey("blendFuncDestination", "12345")),
       true, "blend",
       [](const ParticleConfig& c) {
         // The source value 770 is accepted in a good file, yet it is dropped here as well. One
         // unknown value resets both blend factors, so a pair is never half from the file and half
         // default.
         EXPECT_EQ(c.blendSource, engine::kBlendOne);
         EXPECT_EQ(c.blendDestination, engine::kBlendOneMinusSrcAlpha);
       }},
      {"texture data not base64", plistWith(intKey("maxParticles", "5") + textureKey("H4sI*not*base64")), true,
       "not base64", [](const ParticleConfig& c) { EXPECT_TRUE(c.embeddedPng.empty()); }},
      {"texture gzip cut short", plistWith(intKey("maxParticles", "5") + textureKey(base64(cutGzip))), true,
       "truncated", [](const ParticleConfig& c) { EXPECT_TRUE(c.embeddedPng.empty()); }},
      {"texture data not a PNG", plistWith(intKey("maxParticles", "5") + textureKey(base64(deflated({1, 2, 3}, 15)))),
       true, "PNG", [](const ParticleConfig& c) { EXPECT_TRUE(c.embeddedPng.empty()); }},
  };

  for (const BrokenCase& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh log for each row keeps the count of one line from adding up across rows.
    ParticleLog log;
    ParticleConfig c = engine::loadParticleConfig(k.text, "broken.plist");
    EXPECT_EQ(c.valid, k.valid);
    k.check(c);
    // This has to be a fatal check, because the next lines index lines[0].
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("broken.plist"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(k.logged), std::string::npos) << log.lines[0];
  }
}

// Every prefix of a good file is either refused or read; none may crash or
// log more than once (the sanitizer builds make this a memory check too).
TEST(ParticleConfigLoad, EveryTruncationOfAGoodFileIsHandled) {
  // The keys are picked so that cuts land inside an integer, a real, an entity and base64 text.
  std::string body = intKey("maxParticles", "30") + realKey("angle", "10") +
                     "<key>textureFileName</key><string>a&amp;b.png</string>\n" +
                     textureKey(base64(deflated(tinyPng(), 15 + 16)));
  const std::string full = plistWith(body);
  // The 8 is the length of "</plist>", so complete is the offset just past the root's closing
  // bracket. The longest prefix tried lacks that bracket; anything longer would be a whole
  // document and load.
  const size_t complete = full.rfind("</plist>") + 8;
  for (size_t n = 0; n < complete; ++n) {
    ParticleLog log;
    // The view is shortened without copying, so the loader gets text with no terminator at its end
    // and must respect the length. The first round passes an empty view.
    ParticleConfig c = engine::loadParticleConfig(std::string_view(full).substr(0, n), "cut.plist");
    ASSERT_FALSE(c.valid) << "prefix of " << n << " bytes";  // the root never closes
    ASSERT_EQ(log.lines.size(), 1u);
  }
}

TEST(ParticleConfigLoad, ReadsAssetsByNameAndReportsMissingOnes) {
  namespace fs = std::filesystem;
  // The random suffix keeps test processes running at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("particle_assets_" + std::to_string(std::random_device{}()));
  // The file goes into a "particles" subfolder but is requested by its bare name below, so the
  // loader has to look there by itself.
  fs::create_directories(root / "particles");
  // The temporary stream closes at the end of the statement, so the file is completely written
  // before it is loaded.
  std::ofstream(root / "particles" / "snow_test.plist")
      << plistWith(intKey("maxParticles", "70") + "<key>textureFileName</key><string>flake.png</string>\n");

  engine::FileSystem& files = engine::files();
  const std::string previousRoot = files.assetRoot();
  files.setAssetRoot(root.string());
  // Results are kept outside the block so that the checks run after the root is restored and the
  // folder deleted. A fatal check that returns early then leaves nothing behind for other tests.
  ParticleConfig found, missing;
  std::vector<std::string> lines;
  {
    ParticleLog log;
    found = engine::loadParticleConfigFile("snow_test.plist");
    EXPECT_TRUE(log.lines.empty());
    missing = engine::loadParticleConfigFile("no_such_effect.plist");
    // Copied out because log ends with this block.
    lines = log.lines;
  }
  // With no earlier root the deleted folder stays set: it finds nothing,
  // just like no root at all.
  if (!previousRoot.empty()) files.setAssetRoot(previousRoot);
  fs::remove_all(root);

  EXPECT_TRUE(found.valid);
  EXPECT_EQ(found.maxParticles, 70);
  EXPECT_EQ(found.textureFileName, "flake.png");
  EXPECT_FALSE(missing.valid);
  EXPECT_EQ(missing.maxParticles, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no_such_effect.plist"), std::string::npos) << lines[0];
}

}  // namespace

namespace {

// Bursts make the same effect again and again: the director's cache reads and
// parses the file once (one log line however often it is made), and reads it
// again once changed.
TEST(ParticleConfigLoad, AFileIsParsedOnceUntilItChanges) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("particle_cache_" + std::to_string(std::random_device{}()));
  fs::create_directories(root);
  // This file sits directly in the asset root, not in a "particles" subfolder, and is found by its
  // bare name too.
  const fs::path file = root / "burst_test.plist";
  // The out-of-range colour is deliberate: it logs one line for each parse, which makes the number
  // of parses countable.
  std::ofstream(file) << plistWith(intKey("maxParticles", "12") + realKey("startColorRed", "1.5"));

  engine::FileSystem& files = engine::files();
  const std::string previousRoot = files.assetRoot();
  files.setAssetRoot(root.string());
  engine::ParticleConfigCache cache;
  std::vector<ParticleConfig> made;
  std::vector<std::string> lines;
  {
    ParticleLog log;
    for (int i = 0; i < 5; ++i) made.push_back(cache.load("burst_test.plist"));
    // Opening the stream truncates the old file. The new text has no bad value and so logs
    // nothing, and its different length sets it apart even if both writes get the same timestamp.
    std::ofstream(file) << plistWith(intKey("maxParticles", "345"));
    made.push_back(cache.load("burst_test.plist"));
    lines = log.lines;
  }
  if (!previousRoot.empty()) files.setAssetRoot(previousRoot);
  fs::remove_all(root);

  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(made[i].valid);
    EXPECT_EQ(made[i].maxParticles, 12);
    // The clamped value must also come back from the cached copies, not just from the first load.
    EXPECT_EQ(made[i].startColor.r, 1);
    EXPECT_EQ(made[i].sourceName, "burst_test.plist");
  }
  // The sixth load sees the rewritten file, so the cache checks for changes on a repeated request.
  EXPECT_EQ(made[5].maxParticles, 345);
  // Six loads and one line: parsing on every request would have logged the colour five times.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("startColorRed outside 0..1"), std::string::npos) << lines[0];
}

}  // namespace
