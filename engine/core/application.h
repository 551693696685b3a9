// The application object: the one object through which the platform starts
// the game and reports life-cycle changes. The game derives from it; its
// constructor registers the instance and its destructor unregisters it.
// Hooks run on the main thread.
#pragma once

namespace engine {

// The pixel format the game would like for its drawing surface.
struct SurfaceAttributes {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Asked by the platform before it makes the drawing surface.
  virtual SurfaceAttributes surfaceAttributes() { return {}; }
  // Called once when the surface exists. Returns false when launch failed.
  virtual bool didFinishLaunching() = 0;
  virtual void didEnterBackground() {}
  virtual void willEnterForeground() {}

  // The registered application, or null.
  static Application* current();
};

}  // namespace engine
