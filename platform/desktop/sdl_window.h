// The desktop backend: an SDL2 window with an OpenGL ES 2.0 context. The
// window owns the main loop: it calls the director once per frame and turns
// the mouse into the single touch, Escape and Backspace into the back key,
// and minimising into the background and foreground events.
//
// A frame larger than the display is shown scaled down to fit: the game
// still draws the whole frame (into an off-screen picture of the frame's
// size, which a shot reads), and the mouse is mapped back to frame pixels.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/application.h"
#include "platform/shared/surface.h"

namespace engine {
class Director;
}

namespace platform {

class SdlWindow final : public Surface {
 public:
  // Null (with a log line) when no window or context of that pixel format can be made.
  static std::unique_ptr<SdlWindow> create(int width, int height, const char* title,
                                           const engine::SurfaceAttributes& format = {});
  ~SdlWindow() override;
  // Runs frames until the window is closed or `quit()` is called.
  void run(engine::Director& director);
  void quit() { running_ = false; }
  // Steps exactly `frames` frames of 1/60 s, then keeps showing the last one
  // without advancing: the window then shows what the driver's `shot` shows
  // after the same `wait`, which tests compare.
  void freezeAfter(int frames) { freezeAfter_ = frames; }
  // Called before every frame of `run` (the driver reads its commands there).
  void setBetweenFrames(std::function<void()> f) { betweenFrames_ = std::move(f); }
  // One frame of 1/60 s with the window's input, shown on screen.
  void stepFixed(engine::Director& director);
  // Window pixels per frame pixel: 1, or less when the frame did not fit.

 private:
  SdlWindow() = default;
  void pollEvents(engine::Director& director);
  bool makeScaledTarget(int width, int height);
  void present();

  void* window_ = nullptr;
  void* context_ = nullptr;
  bool running_ = true;
  bool mouseDown_ = false;
  int freezeAfter_ = -1;
  std::function<void()> betweenFrames_;
  float scale_ = 1;
  // The off-screen frame when scaled: framebuffer, its texture, the program
  // and vertex buffer that draw it onto the window.
  unsigned framebuffer_ = 0, texture_ = 0, program_ = 0, quad_ = 0;
};

}  // namespace platform
