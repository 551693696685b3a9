// Files that are small or harmless-looking but built to hurt: picture bombs
// (alone and inside particle files), absurd particle values, a FIFO where the
// store lives, and files too big to read. Each is refused or tamed with one
// log line that says what happened, and nothing large is allocated.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/particles/particle_config.h"
#include "engine/particles/particle_node.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/storage/key_value_store.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/pictures.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace particles_test;

using AllLines = testing_support::LogCapture;  // every tag

struct Scratch : testing_support::ScratchDir {
  Scratch() : ScratchDir("salon_hostile") {}
};

std::vector<unsigned char> zeroRows(uint32_t width, uint32_t rows) {
  return std::vector<unsigned char>(static_cast<size_t>(width * 4 + 1) * rows, 0);
}

std::optional<engine::Image> decode(const std::vector<unsigned char>& png) {
  return engine::decodePng(png.data(), png.size(), "bomb.png");
}

// The tester's 185-byte picture: a 4x4 palette PNG whose sPLT chunk claims
// 1,936,946,035 bytes (26 follow), which a codec took on trust and allocated.
std::vector<unsigned char> spltBomb() {
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  appendChunk(png, "IHDR", {0, 0, 0, 4, 0, 0, 0, 4, 8, 3, 0, 0, 0});
  appendChunk(png, "PLTE", {255, 0, 0, 0, 255, 0});
  std::vector<unsigned char> splt;
  appendChunk(splt, "sPLT", std::vector<unsigned char>(26, 0));
  const uint32_t claimed = 1936946035;
  for (int i = 0; i < 4; ++i) splt[i] = static_cast<unsigned char>(claimed >> (24 - 8 * i));
  png.insert(png.end(), splt.begin(), splt.end());
  appendChunk(png, "IDAT", deflated(std::vector<unsigned char>(4 * 5, 0), 15));
  appendChunk(png, "IEND", {});
  return png;
}

// A 4x4 picture carrying a real chunk of `bytes`: it is all there, but far
// more than a picture of that size can need.
std::vector<unsigned char> withOversizedChunk(const char* type, size_t bytes) {
  std::vector<unsigned char> png = pngWithHeader(4, 4, deflated(zeroRows(4, 4), 15));
  const size_t afterHeader = 8 + 25;
  std::vector<unsigned char> chunk;
  appendChunk(chunk, type, std::vector<unsigned char>(bytes, 'x'));
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(afterHeader), chunk.begin(), chunk.end());
  return png;
}

// Loads a particle file through the node, as a scene does, from a scratch root.
bool particleNodeLoads(Scratch& s, const std::string& text) {
  std::ofstream(s.dir / "hostile.plist") << text;
  engine::FileSystem& files = engine::files();
  const std::string previousRoot = files.assetRoot();
  files.setAssetRoot(s.dir.string());
  testing_support::NullEngine engine;
  auto* node = engine::ParticleSystemNode::create("hostile.plist");
  const bool made = node != nullptr && node->emitter().config().valid;
  if (!previousRoot.empty()) files.setAssetRoot(previousRoot);
  return made;
}

long peakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string plistEmbedding(const std::vector<unsigned char>& png) {
  return plistWith(intKey("maxParticles", "10") + textureKey(base64(deflated(png, 15 + 16))));
}

struct HostileCase {
  const char* name;
  // Feeds the input; returns false when the sound fallback did not happen.
  std::function<bool(Scratch&)> feed;
  const char* logged;  // the one line that must appear
};

TEST(HostileInputs, EachIsRefusedOrTamedWithItsLogLine) {
  const std::vector<HostileCase> cases = {
      {"picture header of 16384 on a side, no pixels",
       [](Scratch&) { return !decode(pngWithHeader(16384, 16384, deflated(zeroRows(16384, 1), 15))); },
       "is 16384x16384, more than 4096 on a side"},
      {"valid picture one pixel wider than the cap",
       [](Scratch&) { return !decode(pngWithHeader(4097, 1, deflated(zeroRows(4097, 1), 15))); },
       "is 4097x1, more than 4096 on a side"},
      {"picture cut short inside its data",
       [](Scratch&) {
         std::vector<unsigned char> png = pngWithHeader(64, 64, deflated(zeroRows(64, 64), 15));
         png.resize(png.size() - 20);
         return !decode(png);
       },
       "cannot decode picture \"bomb.png\""},
      {"particle file embedding a 16384-square picture",
       [](Scratch& s) {
         // A few kilobytes of gzip that promise a gigabyte of pixels.
         std::vector<unsigned char> bomb = pngWithHeader(16384, 16384, deflated(zeroRows(16384, 64), 15));
         const std::string text = plistEmbedding(bomb);
         return text.size() <= 64 * 1024 && particleNodeLoads(s, text);
       },
       "is 16384x16384, more than 4096 on a side"},
      {"185-byte palette picture whose sPLT chunk claims 1.9 GB", [](Scratch&) { return !decode(spltBomb()); },
       "cannot decode picture \"bomb.png\": its sPLT chunk claims 1936946035 bytes, more than the file holds"},
      {"small picture carrying a whole 300 KB text chunk",
       [](Scratch&) { return !decode(withOversizedChunk("zTXt", 300 << 10)); },
       "its zTXt chunk of 307200 bytes is too large for its picture"},
      {"particle file embedding the sPLT bomb",
       [](Scratch& s) { return particleNodeLoads(s, plistEmbedding(spltBomb())); },
       "its sPLT chunk claims 1936946035 bytes, more than the file holds"},
      {"particle file of a million empty elements",
       [](Scratch&) {
         std::string many = "<plist><dict>";
         for (int i = 0; i < 1000000; ++i) many += "<a/>";
         many += "</dict></plist>";
         return !engine::loadParticleConfig(many, "many.plist").valid;
       },
       "cannot use particle file \"many.plist\": malformed XML, line 1: more than 10000 elements"},
      {"particle sizes, speeds and emission far beyond any effect",
       [](Scratch&) {
         engine::ParticleConfig c = engine::loadParticleConfig(
             plistWith(intKey("maxParticles", "5000") + realKey("startParticleSize", "3000") +
                       realKey("finishParticleSize", "1e9") + realKey("startParticleSizeVariance", "-5000") +
                       realKey("speed", "-1e30") + realKey("speedVariance", "90000") + realKey("emissionRate", "1e12")),
             "huge.plist");
         return c.valid && c.startSize == 1024 && c.finishSize == 1024 && c.startSizeVariance == 1024 &&
                c.speed == -5000 && c.speedVariance == 5000 && c.emissionRate == 50000;
       },
       "\"huge.plist\" loaded with fixes: startParticleSize 3000 clamped to 1024"},
      {"particle key given twice",
       [](Scratch&) {
         engine::ParticleConfig c = engine::loadParticleConfig(
             plistWith(intKey("maxParticles", "10") + realKey("speed", "3") + realKey("speed", "4")), "twice.plist");
         return c.valid && c.speed == 4;
       },
       "\"twice.plist\" loaded with fixes: speed given twice, the last one used"},
      {"FIFO at the store's path",
       [](Scratch& s) {
         const std::string path = (s.dir / "UserDefault.kv").string();
         if (::mkfifo(path.c_str(), 0600) != 0) return false;
         engine::KeyValueStore store;
         const auto start = std::chrono::steady_clock::now();
         const bool opened = store.open(path);  // would block forever on a blocking open
         store.setInt("Currant_Level", 2);
         const bool saved = store.flush();
         struct stat st {};
         return !opened && !saved && std::chrono::steady_clock::now() - start < std::chrono::seconds(5) &&
                ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode) && store.getInt("Currant_Level") == 2;
       },
       "UserDefault.kv is not a regular file; running without saving"},
      {"file larger than a read may be",
       [](Scratch& s) {
         const fs::path big = s.dir / "big.png";
         std::ofstream(big).put('x');
         fs::resize_file(big, engine::FileSystem::kMaxReadBytes + 1);  // sparse: costs no disk
         return !engine::FileSystem::readFile(big.string());
       },
       "big.png\" is larger than 33554432 bytes; not read"},
      {"FIFO where a file is read",
       [](Scratch& s) {
         const std::string path = (s.dir / "pipe.plist").string();
         return ::mkfifo(path.c_str(), 0600) == 0 && !engine::FileSystem::readFile(path);
       },
       "pipe.plist\" is not a regular file; not read"},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch scratch;
    AllLines log;
    // The peak only ever grows, so a case that took much shows here.
    const long peakBefore = peakKilobytes();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(c.feed(scratch));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_LT(peakKilobytes() - peakBefore, 300 * 1024) << "kilobytes more at the peak";
    int matching = 0;
    for (const std::string& line : log.lines) matching += line.find(c.logged) != std::string::npos;
    EXPECT_EQ(matching, 1) << "wanted \"" << c.logged << "\"; got:\n" << testing::PrintToString(log.lines);
  }
}

TEST(HostileInputs, PicturesUpToTheCapStillLoad) {
  testing_support::NullEngine engine;
  const int cap = engine.director.textures().maxPictureSide();
  ASSERT_EQ(cap, engine::kMaxPictureSide);
  const std::vector<unsigned char> png = pngWithHeader(4096, 2, deflated(zeroRows(4096, 2), 15));
  std::optional<engine::Image> wide = engine::decodePng(png.data(), png.size(), "wide.png", cap);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->width, 4096);
  EXPECT_EQ(wide->pixels.size(), 4096u * 2 * 4);
}

}  // namespace

// A save cut short (here: the file size limit of a full disk) must leave the
// previous picture whole, as the store does with its file.
TEST(HostileInputs, APictureSaveCutShortKeepsThePreviousPicture) {
  Scratch scratch;
  const std::string path = (scratch.dir / "Image_Save.png").string();
  AllLines log;
  ASSERT_TRUE(engine::writePng(testing_support::solid(8, 8, 200, 200, 200, 200), path));
  const std::optional<std::vector<unsigned char>> before = engine::FileSystem::readFile(path);
  ASSERT_TRUE(before);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(before->size() + 64), static_cast<rlim_t>(before->size() + 64)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Noise does not compress: far bigger than the limit.
    engine::Image noise = testing_support::solid(256, 256, 0, 0, 0, 0);
    uint32_t x = 12345;
    for (uint8_t& p : noise.pixels) p = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    ::_exit(engine::writePng(noise, path) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have failed";
  EXPECT_EQ(engine::FileSystem::readFile(path), before);
  EXPECT_TRUE(engine::FileSystem::temporariesOf(path).empty()) << "the temporary file is removed";
}

// On a real GPU the picture cap follows the device, and an upload the GPU
// refuses is logged instead of leaving a silent black square.
TEST(HostileInputs, TheGpuLimitsPicturesAndRefusedUploadsAreLogged) {
  testing_support::GlEngine gl{64, 64};
  if (!gl.context) GTEST_SKIP() << "no EGL context on this machine";
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  ASSERT_GT(maxTexture, 0);
  EXPECT_EQ(gl.director->textures().maxPictureSide(), std::min<int>(maxTexture, engine::kMaxPictureSide));

  AllLines log;
  engine::Texture tooWide(&gl.director->renderer().gpu(), maxTexture + 1, 1, nullptr, "too wide");
  int matching = 0;
  for (const std::string& line : log.lines)
    matching += line.find("uploading a " + std::to_string(maxTexture + 1) + "x1 texture failed") != std::string::npos;
  EXPECT_EQ(matching, 1) << testing::PrintToString(log.lines);
}
