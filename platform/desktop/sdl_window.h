// The desktop backend: an SDL2 window with an OpenGL ES 2.0 context. The
// window owns the main loop: it calls the director once per frame and turns
// the mouse into the single touch, Escape and Backspace into the back key,
// and minimising into the background and foreground events.
#pragma once

#include <memory>

namespace engine {
class Director;
}

namespace platform {

class SdlWindow {
 public:
  // Null (with a log line) when no window or context can be made.
  static std::unique_ptr<SdlWindow> create(int width, int height, const char* title);
  ~SdlWindow();
  // Runs frames until the window is closed or `quit()` is called.
  void run(engine::Director& director);
  void quit() { running_ = false; }

 private:
  SdlWindow() = default;
  void* window_ = nullptr;
  void* context_ = nullptr;
  bool running_ = true;
};

}  // namespace platform
