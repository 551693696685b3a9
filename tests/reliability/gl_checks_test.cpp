// The switch that makes GL errors fatal for test runs: off, an erring call
// goes by; on, it aborts and names the call.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/gpu.h"
#include "platform/headless/egl_context.h"
#include "tests/support/log_capture.h"

namespace {

// Writes an 8x8 patch into a 4x4 texture: GL_INVALID_VALUE. Gives the GL
// error still waiting to be read right after the call.
GLenum uploadOutOfBounds() {
  auto context = platform::EglContext::create(64, 64);
  if (!context) {
    ADD_FAILURE() << "no EGL context";
    return GL_NO_ERROR;
  }
  auto gpu = engine::makeGlesGpuBackend();
  std::vector<uint8_t> pixels(8 * 8 * 4, 255);
  engine::TextureHandle texture = gpu->createTexture(4, 4, pixels.data());
  gpu->updateTexture(texture, 0, 0, 8, 8, pixels.data());
  const GLenum pending = glGetError();
  gpu->destroyTexture(texture);
  return pending;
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

// Off, the backend never reads the error: the erring call returns, the error
// is still there for whoever asks next, and nothing is logged.
TEST(FatalGlChecks, OffUnlessAskedFor) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "1", "yes"}) {
    SCOPED_TRACE(value ? std::string("SALON_GL_CHECKS=") + value : "SALON_GL_CHECKS unset");
    if (value)
      setenv("SALON_GL_CHECKS", value, 1);
    else
      unsetenv("SALON_GL_CHECKS");
    testing_support::LogCapture log;
    EXPECT_EQ(uploadOutOfBounds(), static_cast<GLenum>(GL_INVALID_VALUE));
    EXPECT_TRUE(log.lines.empty()) << testing::PrintToString(log.lines);
  }
  unsetenv("SALON_GL_CHECKS");
}

}  // namespace
