// The off-screen surface takes the pixel format the game asks for before it
// is made.
#include "platform/headless/egl_context.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "app/game_app.h"

namespace {

struct Bits {
  GLint alpha, depth, stencil;
};

Bits bitsOfCurrentSurface() {
  // Zeroed first, because a failing glGetIntegerv leaves its target as it was.
  Bits b{};
  glGetIntegerv(GL_ALPHA_BITS, &b.alpha);
  glGetIntegerv(GL_DEPTH_BITS, &b.depth);
  glGetIntegerv(GL_STENCIL_BITS, &b.stencil);
  return b;
}

}  // namespace

TEST(EglContext, TheSurfaceHasThePixelFormatAskedFor) {
  // A trial context: a temporary, destroyed before the condition's branch is taken, so a machine
  // without EGL skips the test instead of failing it.
  if (!platform::EglContext::create(16, 16)) GTEST_SKIP() << "no EGL context on this machine";
  GameApp app;
  {
    auto game = platform::EglContext::create(16, 16, app.surfaceAttributes());
    ASSERT_TRUE(game);
    Bits b = bitsOfCurrentSurface();
    // Lower bounds, since EGL treats the sizes asked for as minimums and may pick a config with
    // more bits.
    EXPECT_GE(b.alpha, 8);
    EXPECT_GE(b.depth, 24);
    EXPECT_GE(b.stencil, 8);
  }
  {
    auto flat = platform::EglContext::create(16, 16, engine::SurfaceAttributes{8, 8, 8, 0, 0, 0});
    ASSERT_TRUE(flat);
    Bits b = bitsOfCurrentSurface();
    EXPECT_EQ(b.depth, 0) << "the smallest depth that fits is none";
    EXPECT_EQ(b.stencil, 0);
  }
}
