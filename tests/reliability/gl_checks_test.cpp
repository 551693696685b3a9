// The switch that makes GL errors fatal for test runs: off, an erring call
// goes by; on, it aborts and names the call.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/gpu.h"
#include "platform/headless/egl_context.h"

namespace {

// Writes an 8x8 patch into a 4x4 texture: GL_INVALID_VALUE.
void uploadOutOfBounds() {
  auto context = platform::EglContext::create(64, 64);
  ASSERT_NE(context, nullptr);
  auto gpu = engine::makeGlesGpuBackend();
  std::vector<uint8_t> pixels(8 * 8 * 4, 255);
  engine::TextureHandle texture = gpu->createTexture(4, 4, pixels.data());
  gpu->updateTexture(texture, 0, 0, 8, 8, pixels.data());
  gpu->destroyTexture(texture);
}

TEST(FatalGlChecks, AnErringCallAbortsAndIsNamed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        setenv("SALON_GL_CHECKS", "fatal", 1);
        uploadOutOfBounds();
      },
      "GL error 0x501 in updateTexture");
}

TEST(FatalGlChecks, OffUnlessAskedFor) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "1", "yes"}) {
    if (value)
      setenv("SALON_GL_CHECKS", value, 1);
    else
      unsetenv("SALON_GL_CHECKS");
    uploadOutOfBounds();
  }
  unsetenv("SALON_GL_CHECKS");
}

}  // namespace
