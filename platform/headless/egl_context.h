// An off-screen OpenGL ES 2.0 context through EGL (Mesa's software renderer
// works without a display). The window is a pbuffer of the frame size.
#pragma once

#include <memory>

#include "engine/core/application.h"
#include "platform/shared/surface.h"

namespace platform {

class EglContext final : public Surface {
 public:
  // Null (with a log line) when no ES 2.0 context of at least that pixel
  // format can be made.
  static std::unique_ptr<EglContext> create(int width, int height, const engine::SurfaceAttributes& format = {});
  ~EglContext() override;
  void makeCurrent();
  void swap();

 private:
  EglContext() = default;
  void* display_ = nullptr;
  void* surface_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace platform
