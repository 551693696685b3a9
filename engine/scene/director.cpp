/*
 * Keeps the one live director and runs the engine through it: `frame` steps the scheduler, draws
 * the running scene and drains the release pool. A scene change is only noted in `next_`;
 * `applyPendingScene` does the swap, and the input, launch and frame entry points call it once
 * their own work has returned. Frame pixels and the window size that scenes use are separate, and
 * `updateViewport` passes both on when either is set.
 */
#include "engine/scene/director.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/events.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/ref_counted.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/layer.h"

namespace engine {
namespace {
Director* g_director = nullptr;
}  // namespace

Director* Director::current() { return g_director; }

Services& services() {
  static Services set;
  return set;
}

FileSystem& files() { return services().files; }

std::shared_ptr<Texture> loadPicture(const std::string& name) {
  Director* d = Director::current();
  return d ? d->textures().loadOptional(name) : nullptr;
}

Director::Director(std::unique_ptr<GpuBackend> gpu, std::unique_ptr<AudioOutput> audio)
    : renderer_(std::make_unique<Renderer>(std::move(gpu))),
      textures_(std::make_unique<TextureCache>(&renderer_->gpu())),
      audio_(std::make_unique<AudioEngine>(audio ? std::move(audio) : std::make_unique<NullAudioOutput>())) {
  if (g_director) {
    logLine("director", "a second director was made while one is alive");
    std::abort();
  }
  g_director = this;
  renderer_->addResource(textures_.get());
  updateViewport();
}

Director::~Director() {
  // The order matters: the scene exits and the pool drains while the texture cache and
  // `g_director` still exist, so code run by dying nodes can still reach them.
  if (next_) {
    next_->release();
    next_ = nullptr;
  }
  if (running_) {
    running_->onExit();
    Scene* old = running_;
    running_ = nullptr;
    services().events.setRoot(nullptr);
    old->release();
  }
  services().releasePool.drain();
  services().events.cancelAllTouches();
  services().events.setViewHeight(std::nullopt);
  textures_->clear();
  renderer_->removeResource(textures_.get());
  g_director = nullptr;
}

void Director::createView(const std::string& title) {
  setView(static_cast<int>(frame_.width), static_cast<int>(frame_.height), title);
}

void Director::setView(int w, int h, const std::string& title) {
  hasView_ = true;
  title_ = title;
  frame_ = {static_cast<float>(w), static_cast<float>(h)};
  updateViewport();
}

void Director::setDesignResolution(Size design) {
  design_ = design;
  updateViewport();
}

void Director::updateViewport() {
  Size win = winSize();
  renderer_->setWindowViewport(
      {win.width, win.height, static_cast<int>(frame_.width), static_cast<int>(frame_.height)});
  services().events.setViewHeight(win.height);  // touches flip at the window's height, as convertToGL does
}

Vec2 Director::frameToView(Vec2 px) const {
  Size win = winSize();
  // Each axis scales on its own: with a 768x1024 frame and a 384x512 design, (100, 200) becomes
  // (50, 100). A frame axis of zero falls back to a factor of 1 instead of dividing by zero.
  float sx = frame_.width > 0 ? win.width / frame_.width : 1.0f;
  float sy = frame_.height > 0 ? win.height / frame_.height : 1.0f;
  return {px.x * sx, px.y * sy};
}

Vec2 Director::viewToFrame(Vec2 view) const {
  Size win = winSize();
  float sx = win.width > 0 ? frame_.width / win.width : 1.0f;
  float sy = win.height > 0 ? frame_.height / win.height : 1.0f;
  return {view.x * sx, view.y * sy};
}

void Director::runWithScene(Scene* scene) {
  if (running_) {
    replaceScene(scene);
    return;
  }
  replaceScene(scene);
  applyPendingScene();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    logLine("director", "asked to show a scene that could not be built; keeping the current one");
    return;
  }
  // Retained before the older request is released, because both may be the same scene. If several
  // are asked for in one step, the last wins.
  scene->retain();
  if (next_) next_->release();
  next_ = scene;
}

void Director::applyPendingScene() {
  if (!next_) return;
  Scene* old = running_;
  running_ = next_;
  // Cleared before any call-back runs, so a replacement asked for by `onExit` or `onEnter` is kept
  // for the next call. The reference taken in `replaceScene` passes to `running_`.
  next_ = nullptr;
  services().events.cancelAllTouches();
  if (old) old->onExit();
  services().events.setRoot(running_);
  running_->onEnter();
  if (hasEventObserver()) {
    JsonWriter w;
    w.beginObject().field("type", "scene").field("class", running_->screenName()).endObject();
    reportEvent(w.str());
  }
  if (old) {
    old->release();
    sceneLeft_ = true;
  }
}

void Director::frame(float dt) {
  applyPendingScene();
  if (animating_) {
    services().scheduler.update(dt);
    // A timer or action may have asked for a new scene; swapping here lets this frame already draw
    // it.
    applyPendingScene();
    drawScene();
  }
  // Runs even while animation is stopped. It comes before `dropUnused` because pooled nodes of the
  // old scene may still hold its textures.
  services().releasePool.drain();
  // The pictures only the previous scene showed go once it is gone.
  if (sceneLeft_) {
    sceneLeft_ = false;
    textures_->dropUnused();
  }
}

void Director::drawScene() {
  renderer_->resetStats();
  renderer_->clear({0, 0, 0, 1});
  if (running_) running_->visit(*renderer_, Affine::identity());
  renderer_->flush();
}

Image Director::readWindow() {
  renderer_->flush();
  Image image;
  // The step captures `image` by reference, so the second flush must run it before this returns.
  renderer_->addStep([&](GpuBackend& gpu) {
    image = gpu.readPixels(0, 0, static_cast<int>(frame_.width), static_cast<int>(frame_.height));
  });
  renderer_->flush();
  return image;
}

void Director::touchDown(int id, Vec2 px) {
  services().events.touchBegan(id, frameToView(px));
  applyPendingScene();
}
void Director::touchMove(int id, Vec2 px) {
  services().events.touchMoved(id, frameToView(px));
  applyPendingScene();
}
void Director::touchUp(int id, Vec2 px) {
  services().events.touchEnded(id, frameToView(px));
  applyPendingScene();
}
void Director::touchCancel(int id, Vec2 px) {
  services().events.touchCancelled(id, frameToView(px));
  applyPendingScene();
}
void Director::keyReleased(KeyCode code) {
  services().events.keyReleased(code);
  applyPendingScene();
}

void Director::launch(Application& app) {
  // A failed launch is only logged; a scene it did request is still shown.
  if (!app.didFinishLaunching()) logLine("director", "launch failed");
  applyPendingScene();
}

int Director::usePictureSet(int wanted) {
  // With 3 wanted and only set 1 present, this goes 3, 2, 1. Set 1 is taken without asking the
  // file system, so the loop always ends.
  int set = std::clamp(wanted, 1, kLargestPictureSet);
  while (set > 1 && !files().hasPictureSet(set)) --set;
  textures_->setPictureSet(set);
  particleConfigs_.setPictureSet(set);
  return set;
}

void Director::enterBackground() {
  if (Application* app = Application::current()) app->didEnterBackground();
}

void Director::contextRestored() {
  logLine("director", "the GL context was lost; remaking pictures and canvases");
  renderer_->contextRestored();
  updateViewport();
}

void Director::enterForeground() {
  if (Application* app = Application::current()) app->willEnterForeground();
}

}  // namespace engine
