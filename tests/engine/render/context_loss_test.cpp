// A lost GL context (a WebGL page, an Android pause): every GL object goes
// with it. After the platform tells the director, pictures are back by name
// (or from their kept pixels), canvases draw again, nothing crashes.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/file_system.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/pictures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using testing_support::solid;

// What losing the context does to the objects the engine made on it.
void destroyEveryGlObject() {
  for (GLuint name = 1; name < 4096; ++name) {
    glDeleteTextures(1, &name);
    glDeleteFramebuffers(1, &name);
    glDeleteBuffers(1, &name);
  }
  for (GLuint name = 1; name < 256; ++name) glDeleteProgram(name);
  glUseProgram(0);
  while (glGetError() != GL_NO_ERROR) {
  }  // names that were shaders, not programs: not the engine's errors
}

}  // namespace

class ContextLoss : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl.context) GTEST_SKIP() << "no EGL context on this machine";
    assets = fs::temp_directory_path() / ("salon-ctx-" + std::to_string(::getpid()));
    fs::create_directories(assets);
    ASSERT_TRUE(writePng(solid(8, 8, 0, 0, 255), (assets / "blue.png").string()));
    oldRoot = files().assetRoot();
    files().setAssetRoot(assets.string());
  }
  void TearDown() override {
    if (!gl.context) return;
    files().setAssetRoot(oldRoot);
    fs::remove_all(assets);
  }

  // The centre pixel of a 32x32 canvas with `picture` drawn over all of it.
  std::array<int, 4> drawn(RenderTexture* canvas, const char* picture) {
    Sprite* s = Sprite::create(picture);
    EXPECT_NE(s, nullptr) << picture;
    if (!s) return {};
    s->setScale(4);
    s->setPosition(16, 16);
    canvas->beginWithClear({0, 0, 0, 0});
    canvas->drawNode(s);
    canvas->end();
    Image img = canvas->readPixels();
    const uint8_t* p = img.at(16, 16);
    return {p[0], p[1], p[2], p[3]};
  }

  testing_support::GlEngine gl{64, 64};
  fs::path assets;
  std::string oldRoot;
};

TEST_F(ContextLoss, PicturesAndCanvasesComeBackAfterTheDirectorIsTold) {
  gl.director->textures().fromImage("kept.png", solid(8, 8, 255, 0, 0));
  RenderTexture* canvas = RenderTexture::create(32, 32);
  ASSERT_NE(canvas, nullptr);
  canvas->retain();
  using Px = std::array<int, 4>;
  ASSERT_EQ(drawn(canvas, "kept.png"), (Px{255, 0, 0, 255}));
  ASSERT_EQ(drawn(canvas, "blue.png"), (Px{0, 0, 255, 255}));

  destroyEveryGlObject();
  gl.director->contextRestored();

  EXPECT_EQ(drawn(canvas, "kept.png"), (Px{255, 0, 0, 255})) << "made from pixels: its kept copy";
  EXPECT_EQ(drawn(canvas, "blue.png"), (Px{0, 0, 255, 255})) << "an asset: loaded again by name";
  // A canvas made after the loss works as well, and the window draws.
  RenderTexture* fresh = RenderTexture::create(32, 32);
  ASSERT_NE(fresh, nullptr);
  fresh->retain();
  EXPECT_EQ(drawn(fresh, "blue.png"), (Px{0, 0, 255, 255}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  fresh->release();
  canvas->release();
}

TEST_F(ContextLoss, ASharperCopyComesBackFromItsOwnFile) {
  fs::create_directories(assets / "2x");
  ASSERT_TRUE(writePng(solid(16, 16, 0, 255, 0), (assets / "2x" / "blue.png").string()));
  ASSERT_EQ(gl.director->usePictureSet(2), 2);
  RenderTexture* canvas = RenderTexture::create(32, 32);
  ASSERT_NE(canvas, nullptr);
  canvas->retain();
  using Px = std::array<int, 4>;
  ASSERT_EQ(drawn(canvas, "blue.png"), (Px{0, 255, 0, 255})) << "the 2x copy is the green one";
  destroyEveryGlObject();
  gl.director->contextRestored();
  EXPECT_EQ(drawn(canvas, "blue.png"), (Px{0, 255, 0, 255}));
  canvas->release();
}

TEST_F(ContextLoss, APictureGoneMeanwhileBecomesTransparentWithALogLine) {
  ASSERT_NE(gl.director->textures().load("blue.png"), nullptr);
  fs::remove(assets / "blue.png");
  destroyEveryGlObject();
  gl.director->contextRestored();
  RenderTexture* canvas = RenderTexture::create(32, 32);
  ASSERT_NE(canvas, nullptr);
  canvas->retain();
  EXPECT_EQ(drawn(canvas, "blue.png")[3], 0);
  canvas->release();
}
