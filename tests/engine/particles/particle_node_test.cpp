// The particle effect node: loading from a definition file (texture by name
// or embedded), the quads it draws, one draw call per effect, auto-removal
// of a finished burst, and an empty node for a missing file.
#include "engine/particles/particle_node.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/file_system.h"
#include "engine/render/texture.h"
#include "engine/scene/layer.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/pictures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An endless effect whose particles stand still where they are born.
ParticleConfig standing(int count, float lifespan = 100, float duration = -1) {
  // Every caller gets a config built by hand, with no file read. The burst test passes a duration
  // of 0.1 s; the others keep -1 and so go on emitting.
  ParticleConfig c;
  c.valid = true;
  c.sourceName = "standing.plist";
  c.maxParticles = count;
  // At 1000 births a second, one 1/60 s frame has time for about 16, so effects capped at 1 or 8
  // particles are full after a single frame.
  c.emissionRate = 1000;
  c.lifespan = lifespan;
  c.duration = duration;
  c.startSize = 10;
  return c;
}

// Packs three bytes into a 24-bit number and writes it as four 6-bit digits, putting '=' where the
// input ran out. A single byte 0xFF gives digits 63 and 48, so "/w==". The text has no line
// breaks, unlike that of particles_test::base64.
std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The inner parentheses are needed because ?: binds more loosely than |. Bytes past the end
    // count as 0.
    uint32_t n =
        bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += abc[n >> 18 & 63];
    out += abc[n >> 12 & 63];
    out += i + 1 < bytes.size() ? abc[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? abc[n & 63] : '=';
  }
  return out;
}

// The engine is declared first, so it is running before the scene and the layer are created by the
// initialisers below it.
struct Stage {
  testing_support::NullEngine engine;
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  Stage() {
    scene->addChild(layer);
    engine.director.runWithScene(scene);
  }
  // Runs a frame for each step that begins before `seconds`. Passing exactly one step gives
  // exactly one frame, which the seeding test relies on.
  void frames(float seconds, float step = 1 / 60.0f) {
    for (float t = 0; t < seconds; t += step) engine.director.frame(step);
  }
};

// Asset files written to a fresh root for the length of a test.
struct AssetRoot {
  // The random suffix keeps test processes running side by side out of each other's files.
  fs::path root = fs::temp_directory_path() / ("particle_node_" + std::to_string(std::random_device{}()));
  std::string previous = files().assetRoot();
  AssetRoot() {
    fs::create_directories(root / "particles");
    files().setAssetRoot(root.string());
  }
  // The earlier root goes back before the folder is deleted; an empty one is not set again.
  ~AssetRoot() {
    if (!previous.empty()) files().setAssetRoot(previous);
    fs::remove_all(root);
  }
  void write(const std::string& name, const std::string& body) {
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the root is indexed again.
    std::ofstream(root / "particles" / name) << particles_test::plistWith(body);
    files().setAssetRoot(root.string());  // re-index
  }
};

// The value goes in unescaped, so it must hold no '<' or '&'.
std::string key(const std::string& k, const std::string& type, const std::string& v) {
  return "<key>" + k + "</key><" + type + ">" + v + "</" + type + ">\n";
}

}  // namespace

TEST(ParticleNode, LoadsItsDefinitionAndTextureByNameOrEmbedded) {
  Stage s;
  AssetRoot assets;
  // No dot.png is written to disk: the name can only be answered by the texture cache, which this
  // call fills.
  s.engine.director.textures().fromImage("dot.png", testing_support::solid(8, 8, 255, 255, 255));
  assets.write("dots.plist", key("maxParticles", "integer", "20") + key("blendFuncSource", "integer", "770") +
                                 key("blendFuncDestination", "integer", "771") + key("sourcePositionx", "real", "30") +
                                 key("sourcePositiony", "real", "40") + key("textureFileName", "string", "dot.png"));
  // At 3x2 the embedded picture cannot be mistaken for the 8x8 dot.
  fs::path png = assets.root / "tiny.png";
  ASSERT_TRUE(writePng(testing_support::solid(3, 2, 255, 255, 255), png.string()));
  auto bytes = FileSystem::readFile(png.string());
  ASSERT_TRUE(bytes);
  assets.write("glow.plist", key("maxParticles", "integer", "5") + key("blendFuncSource", "integer", "770") +
                                 key("blendFuncDestination", "integer", "1") +
                                 key("textureFileName", "string", "not_there.png") +
                                 key("textureImageData", "string", base64(*bytes)));

  ParticleSystemNode* dots = ParticleSystemNode::create("dots.plist");
  ASSERT_NE(dots, nullptr);
  EXPECT_STREQ(dots->typeName(), "ParticleSystem");
  EXPECT_EQ(dots->fileName(), "dots.plist");
  EXPECT_EQ(dots->texture(), s.engine.director.textures().load("dot.png"));
  EXPECT_EQ(dots->blendFunc(), blend::kPremultiplied) << "(770, 771) on premultiplied colours";
  // The node takes its place from the file's source position.
  EXPECT_EQ(dots->position(), Vec2(30, 40));
  EXPECT_EQ(dots->emitter().config().maxParticles, 20);

  ParticleSystemNode* glow = ParticleSystemNode::create("glow.plist");
  ASSERT_NE(glow, nullptr);
  ASSERT_NE(glow->texture(), nullptr) << "the embedded picture wins over the file name";
  EXPECT_EQ(glow->texture()->width(), 3);
  // Colours already multiplied by alpha need no alpha factor at the source, so the file's (770, 1)
  // is expected as {1, 1}.
  EXPECT_EQ(glow->blendFunc(), (BlendFunc{1, 1}));
}

TEST(ParticleNode, AMissingFileGivesAnEmptyNodeThatDrawsNothing) {
  Stage s;
  particles_test::ParticleLog quiet;
  ParticleSystemNode* none = ParticleSystemNode::create("no_such_effect.plist");
  // The caller gets a node, not null, and can parent it and run it like any other effect.
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->fileName(), "no_such_effect.plist");
  s.layer->addChild(none);
  s.frames(0.5f);
  EXPECT_EQ(none->particleCount(), 0u);
  s.engine.director.drawScene();
  EXPECT_EQ(s.engine.director.renderer().stats().quads, 0);
}

TEST(ParticleNode, AWholeEffectIsOneDrawCall) {
  Stage s;
  auto texture = s.engine.director.textures().fromImage("dot.png", testing_support::solid(8, 8, 255, 255, 255));
  ParticleSystemNode* effect = makeNode<ParticleSystemNode>(standing(40), texture);
  s.layer->addChild(effect);
  // 0.1 s is time for about 100 births, so the cap of 40 is reached, and a lifespan of 100 s lets
  // none die.
  s.frames(0.1f);
  ASSERT_EQ(effect->particleCount(), 40u);
  s.engine.director.drawScene();
  EXPECT_EQ(s.engine.director.renderer().stats().drawCalls, 1);
  EXPECT_EQ(s.engine.director.renderer().stats().quads, 40);
}

TEST(ParticleNode, AFinishedBurstLeavesItsParentOnlyWithAutoRemove) {
  for (bool autoRemove : {true, false}) {
    Stage s;
    // Births stop at 0.1 s and the last particle dies at about 0.4 s. The check at 0.2 s therefore
    // finds live particles and the one at about 0.7 s finds none.
    ParticleSystemNode* burst = makeNode<ParticleSystemNode>(standing(30, 0.3f, 0.1f), nullptr);
    // This extra reference keeps the burst alive once its parent lets it go, so the checks below
    // can still read it.
    RetainGuard<ParticleSystemNode> keep(burst);
    burst->setAutoRemoveOnFinish(autoRemove);
    s.layer->addChild(burst);
    s.frames(0.2f);
    EXPECT_GT(burst->particleCount(), 0u);
    EXPECT_EQ(burst->parent(), s.layer) << "still playing";
    s.frames(0.5f);
    EXPECT_TRUE(burst->isFinished());
    EXPECT_EQ(burst->parent() == nullptr, autoRemove);
  }
}

TEST(ParticleNode, AParticleIsATurnedSquareWithPremultipliedColour) {
  std::vector<testing_support::Drawn> draws;
  Director director(std::make_unique<testing_support::DrawRecorder>(draws), nullptr);
  director.setView(768, 1024, "test");
  // View and design size are equal, so vertex positions can be compared directly in design points.
  director.setDesignResolution({768, 1024});
  Scene* scene = Scene::create();
  ParticleConfig c = standing(1);
  c.startColor = c.finishColor = {1, 0.5f, 0, 0.5f};
  c.rotationStart = c.rotationEnd = 90;
  ParticleSystemNode* one = makeNode<ParticleSystemNode>(
      c, director.textures().fromImage("dot.png", testing_support::solid(8, 8, 255, 255, 255)));
  one->setPosition(100, 200);
  scene->addChild(one);
  director.runWithScene(scene);
  director.frame(1 / 60.0f);
  ASSERT_EQ(draws.size(), 1u);
  const std::vector<Vertex>& drawn = draws[0].vertices;
  ASSERT_EQ(drawn.size(), 4u);
  // Bottom-left corner turned a quarter clockwise lands at the top left.
  EXPECT_NEAR(drawn[0].x, 95, 1e-3);
  // The half side is 5, so the unturned corner is (95, 195). A clockwise quarter turn takes the
  // offset (-5, -5) to (-5, 5), giving (95, 205).
  EXPECT_NEAR(drawn[0].y, 205, 1e-3);
  EXPECT_NEAR(drawn[3].x, 105, 1e-3);
  EXPECT_NEAR(drawn[3].y, 195, 1e-3);
  // Red is 1 * 0.5 * 255 = 127.5, rounded to 128; green is 0.5 * 0.5 * 255 = 63.75, rounded to 64.
  EXPECT_EQ(drawn[0].r, 128);
  EXPECT_EQ(drawn[0].g, 64);
  EXPECT_EQ(drawn[0].b, 0);
  EXPECT_EQ(drawn[0].a, 128);
  // Empties the release pool while the director and its recorder still exist.
  services().releasePool.drain();
}

// A game run replays the same whatever ran before it in the process: the
// effects of each director are seeded from its own count.
TEST(ParticleNode, EachDirectorSeedsItsEffectsAfresh) {
  auto spawnPoints = [] {
    Stage s;
    ParticleConfig c = standing(8);
    // Without a spread all particles would be born at one point and the seeds would leave no
    // trace.
    c.sourcePositionVariance = {50, 50};
    std::vector<Vec2> points;
    for (int effect = 0; effect < 2; ++effect) {
      auto* node = makeNode<ParticleSystemNode>(c, nullptr);
      s.layer->addChild(node);
      s.frames(1 / 60.0f);
      for (const Particle& p : node->emitter().particles()) points.push_back(p.position);
    }
    return points;
  };
  const std::vector<Vec2> first = spawnPoints();
  ASSERT_EQ(first.size(), 16u);
  EXPECT_NE(std::vector<Vec2>(first.begin(), first.begin() + 8), std::vector<Vec2>(first.begin() + 8, first.end()))
      << "two effects of one run have streams of their own";
  EXPECT_EQ(spawnPoints(), first);
}
