// An off-screen OpenGL ES 2.0 context through EGL (Mesa's software renderer
// works without a display). The window is a pbuffer of the frame size.
#pragma once

#include <memory>

namespace platform {

class EglContext {
 public:
  // Null (with a log line) when no ES 2.0 context can be made.
  static std::unique_ptr<EglContext> create(int width, int height);
  ~EglContext();
  void makeCurrent();
  void swap();

 private:
  EglContext() = default;
  void* display_ = nullptr;
  void* surface_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace platform
