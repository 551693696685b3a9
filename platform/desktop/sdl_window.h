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
  // Steps exactly `frames` frames of 1/60 s, then keeps showing the last one
  // without advancing: the window then shows what the driver's `shot` shows
  // after the same `wait`, which tests compare.
  void freezeAfter(int frames) { freezeAfter_ = frames; }

 private:
  SdlWindow() = default;
  void* window_ = nullptr;
  void* context_ = nullptr;
  bool running_ = true;
  int freezeAfter_ = -1;
};

}  // namespace platform
