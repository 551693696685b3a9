// Picture sets: which set a frame gets, which copy of a picture a set loads
// (and why it falls back), and that sharper copies, canvases and particle
// files keep every size in design points.
#include "engine/render/picture_set.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <utility>

#include "engine/core/file_system.h"
#include "engine/core/work_pool.h"
#include "engine/particles/particle_node.h"
#include "engine/render/png_codec.h"
#include "engine/render/texture.h"
#include "engine/scene/layer.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "platform/shared/thread_work_pool.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/pictures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An asset root of the game's shape (images/, particles/, 2x/, 3x/) for the
// length of a test.
struct SetRoot {
  // A random suffix gives each root a folder of its own, so tests running at once do not see each
  // other's pictures.
  fs::path root = fs::temp_directory_path() / ("picture_set_" + std::to_string(std::random_device{}()));
  // Read during member initialisation, before the constructor body points the file system at the
  // new root.
  std::string previous = files().assetRoot();
  SetRoot() {
    // All four folders exist from the start, so usePictureSet can grant sets 2 and 3 even where a
    // test writes no sharper picture. A test of a missing folder has to remove it.
    for (const char* folder : {"images", "particles", "2x", "3x"}) fs::create_directories(root / folder);
    files().setAssetRoot(root.string());
  }
  ~SetRoot() {
    // The earlier root is put back first, so the file system does not point at a folder being
    // deleted.
    files().setAssetRoot(previous);
    fs::remove_all(root);
  }
  // `folder` is "images" for a plain picture, or a set's "2x" / "3x".
  void picture(const std::string& folder, const std::string& name, const Image& image) {
    // A failed assertion leaves only this helper; the test goes on with the failure recorded.
    ASSERT_TRUE(writePng(image, (root / folder / name).string()));
  }
  void text(const std::string& folder, const std::string& name, const std::string& body) {
    // The temporary stream closes at the end of the statement, so the text can be read back at
    // once. The body is written as it is: a whole plist, or text that is no picture at all.
    std::ofstream(root / folder / name) << body;
  }
};

struct PickCase {
  Size frame;
  bool tall;  // isIphone5: at most 2x
  int set;
};

TEST(PictureSet, EachFrameGetsTheSetOfItsUniformScale) {
  // 806x1075 is about 1.05 times the design size both ways and stays at set 1, and 1574x2099,
  // about 2.05 times, stays at set 2: a slight excess does not call for the next set. 2048x2732,
  // about 2.67 times, gets set 3, while 2160x3840, at least 2.8 times either way, is held to 2 by
  // its tall flag.
  const PickCase cases[] = {
      {{768, 1024}, false, 1}, {{720, 1280}, true, 1},   {{1080, 1920}, true, 2},  {{1080, 2340}, true, 2},
      {{1440, 3200}, true, 2}, {{1536, 2048}, false, 2}, {{2048, 2732}, false, 3}, {{2160, 3840}, true, 2},
      {{1024, 768}, false, 1}, {{2732, 2048}, false, 3}, {{806, 1075}, false, 1},  {{1574, 2099}, false, 2},
  };
  for (const PickCase& c : cases) {
    const float scale = uniformDesignScale(c.frame, {768, 1024});
    EXPECT_EQ(pictureSetForScale(scale, c.tall ? 2 : kLargestPictureSet), c.set)
        << c.frame.width << "x" << c.frame.height << " at " << scale;
  }
}

// One picture, the copies of it on disk and the copy expected. `used` differs from `set` where the
// loader has to step down.
struct LookupCase {
  const char* what;
  int set;            // asked for
  int width, height;  // of the plain picture, in design points
  bool has2x, has3x;
  int used;              // the set whose copy is drawn
  const char* fellBack;  // part of the one "pictures" line, or none
};

TEST(PictureSet, APictureLoadsTheBestCopyTheSetAndTheDeviceAllow) {
  // clang-format off
  const LookupCase cases[] = {
      {.what = "2x copy present", .set = 2, .width = 6, .height = 4, .has2x = true, .has3x = false, .used = 2,
       .fellBack = nullptr},
      {.what = "2x copy missing", .set = 2, .width = 6, .height = 4, .has2x = false, .has3x = false, .used = 1,
       .fellBack = "no 2x copy of \"a.png\"; using the 1x one"},
      {.what = "3x missing, 2x present", .set = 3, .width = 6, .height = 4, .has2x = true, .has3x = false, .used = 2,
       .fellBack = "no 3x copy of \"a.png\"; using the 2x one"},
      {.what = "3x copy present", .set = 3, .width = 5, .height = 3, .has2x = true, .has3x = true, .used = 3,
       .fellBack = nullptr},
      {.what = "2x copy larger than the device takes", .set = 2, .width = 2049, .height = 1, .has2x = true,
       .has3x = false, .used = 1, .fellBack = "is 4098x2, more than 4096 on a side; using the 1x one"},
      {.what = "the 1x set ignores the sharper copies", .set = 1, .width = 6, .height = 4, .has2x = true,
       .has3x = true, .used = 1, .fellBack = nullptr},
  };
  // clang-format on
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the engine, so the folder outlives the engine that loads from it. Each case
    // starts with an empty root and an empty cache.
    SetRoot assets;
    // Each copy its own colour, so what was drawn from is plain to see.
    assets.picture("images", "a.png", testing_support::solid(c.width, c.height, 255, 0, 0));
    // In the case with a plain width of 2049 this copy is 4098x2, just past the 4096 limit named
    // in the expected line.
    if (c.has2x) assets.picture("2x", "a.png", testing_support::solid(c.width * 2, c.height * 2, 0, 255, 0));
    if (c.has3x) assets.picture("3x", "a.png", testing_support::solid(c.width * 3, c.height * 3, 0, 0, 255));
    testing_support::NullEngine engine;
    ASSERT_EQ(engine.director.usePictureSet(c.set), c.set);
    // Capturing starts after the set is chosen, so only lines from loading the picture are
    // counted.
    testing_support::LogCapture log("pictures");

    std::shared_ptr<Texture> texture = engine.director.textures().load("a.png");
    ASSERT_NE(texture, nullptr);
    // The width is in texels of the copy used. With the 3x copy missing and a 2x one there, a
    // plain width of 6 gives 12 texels at content scale 2, and the sprite still measures 6x4.
    EXPECT_EQ(texture->width(), c.width * c.used);
    EXPECT_EQ(texture->contentScale(), static_cast<float>(c.used));
    Sprite* sprite = Sprite::create("a.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->contentSize(), (Size{static_cast<float>(c.width), static_cast<float>(c.height)}))
        << "design points, whatever the copy";
    // Loaded again after the cache let it go: decoded anew, logged once.
    texture.reset();
    sprite->setPicture("");
    // Both the local handle and the sprite have let go by now; a picture still held would stay
    // cached and the next load would decode nothing.
    engine.director.textures().dropUnused();
    ASSERT_NE(engine.director.textures().load("a.png"), nullptr);
    if (c.fellBack) {
      // Two decodes took the same fallback, yet one line is expected.
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find(c.fellBack), std::string::npos) << log.lines[0];
    } else {
      EXPECT_TRUE(log.lines.empty()) << log.lines.size() << " lines";
    }
  }
}

TEST(PictureSet, SetFoldersAnswerOnlyTheirSetAndAMissingFolderLowersTheSet) {
  SetRoot assets;
  // This picture has no plain copy, so at set 1 every lookup of it must fail, although the file is
  // there under 2x.
  assets.picture("2x", "only_sharp.png", testing_support::solid(4, 4, 0, 255, 0));
  fs::remove(assets.root / "3x");
  // Indexes the root again now that the 3x folder is gone.
  files().setAssetRoot(assets.root.string());
  testing_support::LogCapture log;
  EXPECT_FALSE(files().resolve("only_sharp.png")) << "the 2x folder is no sub-folder of the plain lookup";
  testing_support::NullEngine engine;
  EXPECT_EQ(engine.director.textures().load("only_sharp.png"), nullptr);
  EXPECT_EQ(engine.director.usePictureSet(3), 2) << "no 3x folder";
  // No setAssetRoot follows this removal, so the two answers below must reflect the folders as
  // they are now, not as last indexed.
  fs::remove_all(assets.root / "2x");
  EXPECT_EQ(engine.director.usePictureSet(2), 1) << "no set folder at all";
  EXPECT_FALSE(files().hasSharperPictureSet());
}

TEST(PictureSet, ACanvasHoldsTheSetsTexelsAndSavesOnePixelAPoint) {
  // A real GL context is needed because the test reads pixels back. The skip comes before any
  // folder is made.
  testing_support::GlEngine gl{64, 64};
  if (!gl.context) GTEST_SKIP() << "no EGL context on this machine";
  SetRoot assets;
  // One-texel stripes: sharp only when texels meet canvas pixels one to one.
  Image stripes{16, 16, false, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Even columns are black and odd ones white, so blending two neighbours gives a grey that
      // the checks below can tell from either.
      uint8_t v = x % 2 ? 255 : 0;
      stripes.pixels.insert(stripes.pixels.end(), {v, v, v, 255});
    }
  // The plain copy is flat grey, so drawing from the wrong copy would show at once as missing
  // stripes.
  assets.picture("images", "stripes.png", testing_support::solid(8, 8, 128, 128, 128));
  assets.picture("2x", "stripes.png", stripes);
  // Kept so that the process-wide writable folder can be put back at the end.
  const std::string writable = files().writableDir();
  files().setWritableDir((assets.root / "out").string());
  ASSERT_EQ(gl.director->usePictureSet(2), 2);

  RenderTexture* canvas = RenderTexture::create(8, 8);
  ASSERT_NE(canvas, nullptr);
  // The test holds a reference of its own until release() below, as the canvas is used again after
  // the flush.
  canvas->retain();
  // 8 design points at set 2 make 16 texels a side, while contentSize() and the texture's size()
  // stay at 8.
  EXPECT_EQ(canvas->pixelWidth(), 16);
  EXPECT_EQ(canvas->pixelHeight(), 16);
  EXPECT_EQ(canvas->contentSize(), (Size{8, 8}));
  EXPECT_EQ(canvas->texture()->size(), (Size{8, 8}));
  Sprite* sprite = Sprite::create("stripes.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(4, 4);
  // Clears to transparent first, so what is read back comes from this node alone.
  auto drawnInto = [](RenderTexture* target, Node* node) {
    target->beginWithClear({0, 0, 0, 0});
    target->drawNode(node);
    target->end();
    return target->readPixels();
  };
  Image held = drawnInto(canvas, sprite);
  ASSERT_EQ(held.width, 16);
  // Row 8 must alternate 0 and 255 exactly. A canvas of 8 texels, or a sprite half a texel off,
  // would mix neighbouring stripes into grey.
  for (int x = 0; x < 16; ++x) EXPECT_EQ(held.at(x, 8)[0], x % 2 ? 255 : 0) << "texel " << x;

  bool saved = false;
  canvas->saveToFile("canvas.png", true, [&](bool ok, const std::string&) { saved = ok; });
  // The save reports through its callback, so `saved` is read only after the flush.
  gl.director->flush();
  ASSERT_TRUE(saved);
  auto bytes = FileSystem::readFile((assets.root / "out" / "canvas.png").string());
  ASSERT_TRUE(bytes);
  std::optional<Image> file = decodePng(bytes->data(), bytes->size(), "canvas.png");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->width, 8);
  EXPECT_EQ(file->height, 8);
  // Each saved pixel covers 2x2 texels, two black and two white. Their mean is 127.5, which may
  // round either way, hence the tolerance of 1.
  EXPECT_NEAR(file->at(3, 3)[0], 128, 1) << "each pixel the average of its texels";
  // Shown, the canvas draws all it holds: what was drawn counts in texels.
  RenderTexture* shown = RenderTexture::create(8, 8);
  ASSERT_NE(shown, nullptr);
  canvas->setPosition(4, 4);
  Image copy = drawnInto(shown, canvas);
  // Column 15 is odd, so a white stripe. If the canvas were drawn by its 8 points instead of its
  // 16 texels, this last texel would come from elsewhere in the picture or be left clear.
  EXPECT_EQ(copy.at(15, 15)[0], 255) << "the far corner";
  EXPECT_EQ(copy.at(15, 15)[3], 255);
  // One asked to hold a texel a point has the design size in texels.
  RenderTexture* plain = RenderTexture::create(8, 8, 1);
  ASSERT_NE(plain, nullptr);
  // The third argument overrides the set in use, so 16 stripes must fit into 8 texels and each
  // pair averages to grey.
  EXPECT_EQ(plain->pixelWidth(), 8);
  EXPECT_EQ(plain->contentSize(), (Size{8, 8}));
  EXPECT_NEAR(drawnInto(plain, sprite).at(7, 7)[0], 128, 1) << "the stripes averaged";
  canvas->release();
  // The folder set above disappears with `assets`, so the earlier one is put back if there was
  // one.
  if (!writable.empty()) files().setWritableDir(writable);
}

TEST(PictureSet, ParticlesFromASharperFileDrawAsLargeAsThePlainOnes) {
  SetRoot assets;
  // Builds a definition with a side x side picture embedded. The PNG goes through a temporary
  // file, which is removed once its bytes are in memory.
  auto effect = [](int side) {
    std::vector<unsigned char> png;
    std::string path = (fs::temp_directory_path() / ("dot_" + std::to_string(side) + ".png")).string();
    EXPECT_TRUE(writePng(testing_support::solid(side, side, 255, 255, 255), path));
    auto bytes = FileSystem::readFile(path);
    fs::remove(path);
    using particles_test::intKey, particles_test::realKey;
    // Start and finish size are both 20, so the particle's age has no effect on the width
    // measured. At 100 births a second one frame is enough for the single particle allowed.
    return particles_test::plistWith(
        intKey("maxParticles", "1") + realKey("emissionRate", "100") + realKey("particleLifespan", "10") +
        realKey("duration", "-1") + realKey("startParticleSize", "20") + realKey("finishParticleSize", "20") +
        intKey("blendFuncSource", "770") + intKey("blendFuncDestination", "771") +
        "<key>textureImageData</key><string>" + particles_test::base64(*bytes) + "</string>\n");
  };
  // The two files ask for the same size and differ only in their embedded picture, 4 or 8 texels a
  // side.
  assets.text("particles", "dot.plist", effect(4));
  assets.text("2x", "dot.plist", effect(8));

  for (int set : {1, 2}) {
    SCOPED_TRACE(set);
    // Declared before the director, so the list outlives the recorder that fills it.
    std::vector<testing_support::Drawn> drawn;
    Director director(std::make_unique<testing_support::DrawRecorder>(drawn), nullptr);
    director.setView(768, 1024, "test");
    director.setDesignResolution({768, 1024});
    ASSERT_EQ(director.usePictureSet(set), set);
    Scene* scene = Scene::create();
    ParticleSystemNode* dots = ParticleSystemNode::create("dot.plist");
    ASSERT_NE(dots, nullptr);
    ASSERT_NE(dots->texture(), nullptr);
    // The 2x file gives 8 texels, but the texture's size() stays 4x4 points, and the particle
    // stays 20 points wide.
    EXPECT_EQ(dots->texture()->width(), 4 * set) << "the set's own file";
    EXPECT_EQ(dots->texture()->size(), (Size{4, 4}));
    dots->setPosition(100, 100);
    scene->addChild(dots);
    director.runWithScene(scene);
    director.frame(1 / 60.0f);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].vertices.size(), 4u);
    const auto& v = drawn[0].vertices;
    // Vertex 1 is the corner to the side of vertex 0 and vertex 2 the one above or below it, so
    // these differences are the quad's width and height.
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 20) << "design points on screen";
    EXPECT_FLOAT_EQ(v[2].y - v[0].y, 20);
    // Lets this round's nodes go while their director still exists, before the next round builds
    // another.
    services().releasePool.drain();
  }
}

}  // namespace

// Substitutes: the girl's chosen tone swaps her pictures by name in every set.
struct SubstituteCase {
  const char* what;
  int set;
  bool variant1x, variant2x;  // which copies of "a_tone3.png" exist
  // Used only to choose the name expected below; no pixel is read.
  uint8_t red;                // of the picture drawn: 10 the variant, 200 the plain one
  bool fellBack;              // one "pictures" line naming both
};

TEST(PictureSet, ASubstitutedNameLoadsItsVariantOrFallsBackWithOneLine) {
  const SubstituteCase cases[] = {
      {"variant at 1x", 1, true, false, 10, false},
      {"variant in the 2x set", 2, true, true, 10, false},
      {"variant missing", 1, false, false, 200, true},
      {"variant missing from the set asked for", 2, true, false, 200, true},
  };
  for (const SubstituteCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetRoot assets;
    assets.picture("images", "a.png", testing_support::solid(4, 4, 200, 0, 0));
    // The plain picture exists in both sets. In the last case the variant exists only at 1x, and
    // the plain 2x copy is expected instead: the right sharpness wins over the right variant.
    assets.picture("2x", "a.png", testing_support::solid(8, 8, 200, 0, 0));
    if (c.variant1x) assets.picture("images", "a_tone3.png", testing_support::solid(4, 4, 10, 0, 0));
    if (c.variant2x) assets.picture("2x", "a_tone3.png", testing_support::solid(8, 8, 10, 0, 0));
    testing_support::NullEngine engine;
    TextureCache& textures = engine.director.textures();
    ASSERT_EQ(engine.director.usePictureSet(c.set), c.set);
    textures.setSubstitute("a.png", "a_tone3.png");
    // (at 1x the file system also logs the missing file under its own tag)
    testing_support::LogCapture log("pictures");
    // The second round asks for the same name again, which must give the same picture without
    // logging the fallback a second time.
    for (int twice = 0; twice < 2; ++twice) {
      Sprite* sprite = Sprite::create("a.png");
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->texture()->name(), c.red == 10 ? "a_tone3.png" : "a.png");
      EXPECT_EQ(sprite->texture()->width(), 4 * c.set) << "the set's own copy";
      EXPECT_EQ(sprite->contentSize(), (Size{4, 4}));
    }
    if (c.fellBack) {
      ASSERT_EQ(log.lines.size(), 1u) << "one line, however often it is asked for";
      EXPECT_NE(log.lines[0].find("no picture \"a_tone3.png\" in place of \"a.png\""), std::string::npos)
          << log.lines[0];
    } else {
      EXPECT_TRUE(log.lines.empty()) << log.lines.size() << " lines";
    }
  }
}

TEST(PictureSet, ANewSubstituteShowsOnTheNextLoadThoughTheOldOneIsStillHeld) {
  SetRoot assets;
  assets.picture("images", "a.png", testing_support::solid(4, 4, 200, 0, 0));
  assets.picture("images", "a_tone2.png", testing_support::solid(4, 4, 20, 0, 0));
  assets.picture("images", "a_tone4.png", testing_support::solid(4, 4, 40, 0, 0));
  // Only a_tone2 has a 2x copy, so the final load at set 2 can find its variant without falling
  // back.
  assets.picture("2x", "a_tone2.png", testing_support::solid(8, 8, 20, 0, 0));
  testing_support::NullEngine engine;
  TextureCache& textures = engine.director.textures();
  textures.setSubstitute("a.png", "a_tone2.png");
  Sprite* held = Sprite::create("a.png");  // a scene still on screen holds it
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(held->texture()->name(), "a_tone2.png");

  // The cache still has a_tone2 in use here, so the load below must follow the new name and not
  // hand back the picture already held.
  textures.setSubstitute("a.png", "a_tone4.png");
  EXPECT_EQ(textures.load("a.png")->name(), "a_tone4.png");
  EXPECT_EQ(held->texture()->name(), "a_tone2.png") << "a picture already drawn changes only when reloaded";
  textures.setSubstitute("a.png", "");
  EXPECT_EQ(textures.load("a.png")->name(), "a.png");
  textures.setSubstitute("a.png", "a_tone2.png");
  engine.director.usePictureSet(2);  // a new set forgets the pictures, not the substitutes
  EXPECT_EQ(textures.substituteFor("a.png"), "a_tone2.png");
  EXPECT_EQ(textures.load("a.png")->name(), "a_tone2.png");
}

namespace {

// What a loaded picture comes to, as far as drawing it goes.
std::string describe(const std::shared_ptr<Texture>& t) {
  if (!t) return "none";
  // The first two digits after "cover" are the empty and opaque flags, so "cover 00" is a picture
  // that is neither and has to be blended.
  const Coverage& c = t->coverage();
  return t->name() + " " + std::to_string(t->width()) + "x" + std::to_string(t->height()) + " @" +
         std::to_string(t->contentScale()) + (t->inAtlas() ? " atlas" : " own") + " cover " + std::to_string(c.empty) +
         std::to_string(c.opaque) + " " + std::to_string(c.x0) + "," + std::to_string(c.y0) + "-" +
         std::to_string(c.x1) + "," + std::to_string(c.y1) + " inner " + std::to_string(c.inner.x0) + "," +
         std::to_string(c.inner.y0) + "-" + std::to_string(c.inner.x1) + "," + std::to_string(c.inner.y1);
}

}  // namespace

TEST(PictureSet, PreloadingTogetherOnThreadsLoadsWhatLoadingOneByOneDoes) {
  // A picture with a transparent frame (its coverage and opaque centre show
  // the premultiplied pass ran), one without a 2x copy, one whose 2x copy
  // is broken, a big one that needs a texture of its own, a missing one, a
  // substitute and a missing substitute; one name twice.
  const std::vector<std::string> names = {"framed.png",  "plain_only.png", "broken2x.png", "big.png",
                                          "missing.png", "s.png",          "t.png",        "framed.png"};
  for (auto [set, threads] : {std::pair{1, 4}, std::pair{2, 4}, std::pair{2, 1}}) {
    SCOPED_TRACE(std::to_string(set) + "x, " + std::to_string(threads) + " threads");
    // The pool is shared by the whole process, so it is replaced for each round and taken away
    // after the loop.
    engine::setWorkPool(platform::makeThreadWorkPool(threads));
    SetRoot assets;
    for (int scale : {1, 2}) {
      const std::string folder = scale == 1 ? "images" : "2x";
      // At scale 1 the filled part covers columns 3 to 16 and rows 2 to 9 of a 20x12 picture. Its
      // first column and first row are half transparent, the rest opaque.
      Image framed = testing_support::solid(20 * scale, 12 * scale, 0, 0, 0, 0);
      for (int y = 2 * scale; y < 10 * scale; ++y)
        for (int x = 3 * scale; x < 17 * scale; ++x) {
          uint8_t* p = framed.at(x, y);
          p[0] = 200, p[1] = 100, p[2] = 50, p[3] = x == 3 * scale || y == 2 * scale ? 128 : 255;
        }
      assets.picture(folder, "framed.png", framed);
      assets.picture(folder, "big.png", testing_support::solid(300 * scale, 10 * scale, 9, 9, 9));
      assets.picture(folder, "s_v.png", testing_support::solid(4 * scale, 4 * scale, 1, 2, 3));
      assets.picture(folder, "s.png", testing_support::solid(4 * scale, 4 * scale, 3, 2, 1));
      assets.picture(folder, "t.png", testing_support::solid(5 * scale, 5 * scale, 3, 2, 1, 60));
    }
    assets.picture("images", "plain_only.png", testing_support::solid(6, 6, 0, 255, 0));
    assets.picture("images", "broken2x.png", testing_support::solid(7, 7, 0, 0, 255));
    // The file exists but cannot be decoded, so set 2 meets a failed decode here, where
    // plain_only.png meets a missing copy.
    assets.text("2x", "broken2x.png", "not a picture");

    std::vector<std::string> oneByOne, together, logOneByOne, logTogether;
    // Loading one by one comes first and is the reference. Each way gets a fresh engine, so
    // nothing cached by one can help the other.
    for (bool preload : {false, true}) {
      testing_support::NullEngine engine;
      ASSERT_EQ(engine.director.usePictureSet(set), set);
      TextureCache& textures = engine.director.textures();
      textures.setSubstitute("s.png", "s_v.png");
      // t_gone.png is never written, so t.png must come from its plain file in both ways of
      // loading.
      textures.setSubstitute("t.png", "t_gone.png");
      testing_support::LogCapture log;
      if (preload) {
        textures.preloadAll(names);
        // find() does not load, so a hit shows that preloading left the picture in the cache
        // though no caller holds it.
        EXPECT_NE(textures.find("framed.png"), nullptr) << "kept cached";
        EXPECT_NE(textures.find("s_v.png"), nullptr) << "cached under the substitute's name";
      }
      // After a preload these loads should find the work done. Results are gathered in the order
      // of `names`, so the lists compare entry by entry.
      for (const std::string& name : names) (preload ? together : oneByOne).push_back(describe(textures.load(name)));
      (preload ? logTogether : logOneByOne) = log.lines;
    }
    EXPECT_EQ(together, oneByOne);
    // Log lines must match in order too, so decoding on several threads may not shuffle or repeat
    // them.
    EXPECT_EQ(logTogether, logOneByOne);
    EXPECT_NE(oneByOne[0].find("cover 00"), std::string::npos) << "the fixture's framed picture is blended";
  }
  // Without this, later tests would go on using the last round's threads.
  engine::setWorkPool(nullptr);
}

TEST(PictureSet, APictureDecodedAheadIsTakenOnceItArrivesAndAFailedOneLoadsFromItsFile) {
  SetRoot assets;
  assets.picture("images", "a.png", testing_support::solid(4, 4, 200, 0, 0));
  assets.picture("images", "b.png", testing_support::solid(4, 4, 0, 200, 0));
  // What arrives for a.png differs from its file, so taking it shows.
  const Image ahead = testing_support::solid(6, 2, 0, 0, 200, 100);
  std::string error;
  auto encoded = pngCodec().encode(ahead.pixels.data(), ahead.width, ahead.height, 4, error);
  ASSERT_TRUE(encoded) << error;
  const std::vector<unsigned char> bytes(encoded->begin(), encoded->end());

  testing_support::NullEngine engine;
  TextureCache& textures = engine.director.textures();
  // Both names are announced before the thread starts; otherwise the preload could find nothing to
  // wait for and read the files.
  decodedAhead().expect("a.png");
  decodedAhead().expect("b.png");
  std::thread decoder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the cache must wait for it
    decodedAhead().deliver("a.png", decodeForUpload(bytes, kMaxPictureSide));
    // A null delivery stands for a failed decode: it ends the wait, and b.png is then read from
    // its file.
    decodedAhead().deliver("b.png", nullptr);
  });
  textures.preloadAll({"a.png", "b.png"});
  decoder.join();
  std::shared_ptr<Texture> a = textures.find("a.png"), b = textures.find("b.png");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->width(), 6);
  EXPECT_FALSE(a->coverage().opaque) << "premultiplied and measured ahead";
  EXPECT_EQ(b->width(), 4) << "read from its file";
  // Once preloadAll has dealt with a name, taken or failed, it is no longer expected, so a later
  // load would not wait for it.
  EXPECT_FALSE(decodedAhead().expecting("a.png"));
  EXPECT_FALSE(decodedAhead().expecting("b.png"));
  EXPECT_EQ(decodedAhead().take("a.png"), nullptr) << "taken once";

  // A guess nobody takes goes once it has arrived.
  decodedAhead().expect("c.png");
  std::thread late([&] { decodedAhead().deliver("c.png", decodeForUpload(bytes, kMaxPictureSide)); });
  // This may run before or after the delivery on the other thread. Either order must leave c.png
  // no longer expected, which is checked only after the join.
  decodedAhead().forget();
  late.join();
  EXPECT_FALSE(decodedAhead().expecting("c.png"));
}

// dropIfUnused forgets one picture with a texture of its own once nothing
// holds it; a held one, and one in an atlas page (which would free nothing),
// stay cached.
TEST(PictureSet, DroppingOnePictureForgetsItOnlyWhenNothingHoldsItAndItHasATextureOfItsOwn) {
  SetRoot assets;
  // One texel over the atlas limit, so this picture gets a texture of its own while the 8x8 one
  // shares a page.
  const int big = TextureCache::kAtlasPictureLimit + 1;
  assets.picture("images", "big.png", testing_support::solid(big, 8, 255, 0, 0));
  assets.picture("images", "small.png", testing_support::solid(8, 8, 0, 255, 0));
  testing_support::NullEngine engine;
  TextureCache& textures = engine.director.textures();
  std::shared_ptr<Texture> held = textures.load("big.png");
  ASSERT_NE(held, nullptr);
  // The returned handle is dropped at once, so nothing outside the cache holds small.png; only its
  // place in an atlas page keeps it below.
  ASSERT_NE(textures.load("small.png"), nullptr);
  ASSERT_TRUE(textures.find("small.png")->inAtlas());
  textures.dropIfUnused("big.png");
  EXPECT_EQ(textures.find("big.png"), held) << "still held";
  // With the last outside handle gone, the same call that left the picture alone before must now
  // forget it.
  held.reset();
  textures.dropIfUnused("big.png");
  EXPECT_EQ(textures.find("big.png"), nullptr);
  textures.dropIfUnused("small.png");
  EXPECT_NE(textures.find("small.png"), nullptr) << "in an atlas page";
  EXPECT_NE(textures.load("big.png"), nullptr) << "loads again when asked for";
}
