// The director runs the game: it owns the renderer (with the list of what a
// lost GL context takes, and the picture size limit of its device), the
// texture cache, the particle settings read so far, the audio player and the
// store; knows the frame and design sizes, holds the running scene and
// advances one frame whenever the platform calls `frame`, driving the engine
// services (see services.h). The platform owns the main loop and forwards
// input and life-cycle events here. One director is alive at a time.
//
// Scene replacement is deferred to the end of the current event, timer or
// frame step, so a scene may ask to be replaced from inside its own touch
// handler or action call-back and is released only once nothing of it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/core/application.h"
#include "engine/core/geometry.h"
#include "engine/input/touch.h"
#include "engine/particles/particle_config.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/services.h"
#include "engine/storage/key_value_store.h"

namespace engine {

class Scene;

class Director {
 public:
  Director(std::unique_ptr<GpuBackend> gpu, std::unique_ptr<AudioOutput> audio);
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // The director alive, or null. Making a second one while one lives is a
  // programming error: the process stops with a log line.
  static Director* current();

  // --- the view (the platform's drawing surface)
  bool hasView() const { return hasView_; }
  // Creates a view of the current frame size (for hosts that made none).
  void createView(const std::string& title);
  void setView(int framePixelWidth, int framePixelHeight, const std::string& title);
  const std::string& viewTitle() const { return title_; }

  // --- sizes
  Size frameSize() const { return frame_; }
  // Design resolution with the exact-fit policy: the design rectangle is
  // stretched along each axis to fill the frame.
  void setDesignResolution(Size design);
  bool hasDesignResolution() const { return design_.width > 0; }
  // The window size scenes lay out in: the design size once set, else the frame.
  Size winSize() const { return hasDesignResolution() ? design_ : frame_; }
  // View (design points, top-left origin) to GL (design points, bottom-left origin).
  Vec2 convertToGL(Vec2 view) const { return {view.x, winSize().height - view.y}; }
  Vec2 convertToView(Vec2 gl) const { return {gl.x, winSize().height - gl.y}; }
  // The frame's safe-area insets, as the platform last reported them (none by
  // default). Screens read them when they lay themselves out.
  void setSafeInsets(Insets pixels) { insets_ = pixels; }
  Insets safeInsets() const { return insets_; }
  // Frame pixels (top-left origin) to view coordinates.
  Vec2 frameToView(Vec2 pixels) const;
  Vec2 viewToFrame(Vec2 view) const;

  // --- frame pacing
  void setAnimationInterval(float seconds) { interval_ = seconds; }
  float animationInterval() const { return interval_; }
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }

  // --- scenes
  void runWithScene(Scene* scene);
  // Replaces the running scene without a transition (applied at the end of the current step).
  void replaceScene(Scene* scene);
  Scene* runningScene() const { return running_; }
  // Applies a pending replacement now (the platform and tests call this between steps).
  void applyPendingScene();

  // --- per frame: update actions and timers by dt, draw, release the frame's garbage
  void frame(float dt);
  // Draws the running scene and executes the queue (part of `frame`).
  void drawScene();
  // Executes everything queued on the renderer now.
  void flush() { renderer_->flush(); }
  // Reads the window's current pixels (after the last draw), top row first.
  Image readWindow();

  // --- input from the platform, in frame pixels with a top-left origin
  void touchDown(int id, Vec2 framePixels);
  void touchMove(int id, Vec2 framePixels);
  void touchUp(int id, Vec2 framePixels);
  void touchCancel(int id, Vec2 framePixels);
  void keyReleased(KeyCode code);

  // --- life cycle from the platform; forwarded to the application object
  void launch(Application& app);
  void enterBackground();
  void enterForeground();
  // The platform's GL context was lost and a new one is current (WebGL, an
  // Android pause): everything on the renderer's list is remade (see
  // Renderer::contextRestored).
  void contextRestored();

  // --- picture sets (see engine/render/picture_set.h)
  // Pictures, particle files and canvases use set `wanted` (1 to 3), or the
  // highest below it that the assets hold; returns the set now in use.
  int usePictureSet(int wanted);
  // Texels a design point of what loads from now on, and of canvases.
  int pictureSet() const { return textures_->pictureSet(); }

  Renderer& renderer() { return *renderer_; }
  TextureCache& textures() { return *textures_; }
  ParticleConfigCache& particleConfigs() { return particleConfigs_; }
  // Each effect gets its own random stream, numbered in the order effects
  // are made since this director began: a run replays the same whatever ran
  // before it in the process.
  uint32_t nextParticleSeed() { return nextParticleSeed_++; }
  AudioEngine& audio() { return *audio_; }
  // The persistent key-value store; the platform opens its file at start.
  KeyValueStore& store() { return store_; }

 private:
  void updateViewport();

  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<TextureCache> textures_;
  ParticleConfigCache particleConfigs_;
  uint32_t nextParticleSeed_ = 1;
  std::unique_ptr<AudioEngine> audio_;
  KeyValueStore store_;

  bool hasView_ = false;
  std::string title_;
  Size frame_{768, 1024};
  Size design_;
  Insets insets_;
  float interval_ = 1.0f / 60.0f;
  bool animating_ = true;
  Scene* running_ = nullptr;
  Scene* next_ = nullptr;
  bool sceneLeft_ = false;  // a scene was replaced since the last frame ended
};

// The picture of an asset name through the director's texture cache;
// null for an empty name, a missing file or no director.
std::shared_ptr<Texture> loadPicture(const std::string& name);

}  // namespace engine
