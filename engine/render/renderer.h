// The renderer records, then replays. The scene graph never calls GL: visiting
// a node appends quads to the current command, and a new draw command starts
// only when the texture, the blend function, the target or the clip changes.
// On the way in, quads lose what cannot show: wholly transparent pictures are
// skipped, quads shrink to the visible part of their picture, quads beyond the
// target's edges or the clip are left out, opaque pictures are drawn without
// blending, and texels drawn one to one on whole pixels are sampled nearest.
// Each of these leaves the pixels as they were.
// Target switches (off-screen canvases), clip changes, clears and custom steps
// (saving a canvas) are queued in order with the draws. `flush()` executes the
// queue: the director flushes once per frame, and code that must see the
// result now (a canvas about to be saved or read) flushes explicitly.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/gpu.h"

namespace engine {

class Texture;

// Something holding GPU objects that a lost context takes with it: the
// texture cache, each canvas. It registers with the renderer, which remakes
// it after a loss, and tells it when the renderer goes first.
class GpuResource {
 public:
  // A new context is current and the backend has made its own objects again.
  virtual void remakeAfterContextLoss(GpuBackend& gpu) = 0;
  // The renderer is going: its backend must not be used any more.
  virtual void rendererGone() {}

 protected:
  ~GpuResource() = default;
};

// Counted, not timed, so they are the same on every run. Pixels are those the
// quads cover on their target (the window or a canvas), within its edges and
// the clip; texels are what the quads' texture rectangles hold over the same
// part, an estimate of what sampling reads.
struct RenderStats {
  int drawCalls = 0;
  int quads = 0;
  int flushes = 0;
  double blendedPixels = 0;
  double opaquePixels = 0;
  double texelsSampled = 0;
  size_t vertexBytes = 0;  // handed to the backend
};

class Renderer {
 public:
  explicit Renderer(std::unique_ptr<GpuBackend> gpu);
  // Resources still registered are told the renderer is gone.
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  GpuBackend& gpu() { return *gpu_; }

  // The one list of what is made again after a lost context, in the order
  // registered; a resource leaves it when it goes.
  void addResource(GpuResource* resource) { resources_.push_back(resource); }
  void removeResource(GpuResource* resource);
  // The GL context was lost and a new one is current: the backend makes its
  // own objects again, then every registered resource does.
  void contextRestored();

  // The window's view; targets pushed later are drawn with their own view.
  void setWindowViewport(const Viewport& view) { windowView_ = view; }
  const Viewport& windowViewport() const { return windowView_; }

  // Queues one quad (corners bl, br, tl, tr). A null texture draws nothing.
  void addQuad(const Texture* texture, BlendFunc blend, const Vertex (&corners)[4]);
  // Queues a switch to an off-screen target; `popTarget` returns to the previous one.
  void pushTarget(TargetHandle target, const Viewport& view);
  void popTarget();
  // Around every quad queued on the current off-screen target since it was
  // pushed (in its view's points); false when nothing was.
  bool drawnOnTarget(Rect& bounds) const;
  // Limits later drawing to `points` (in the current target's view, origin at
  // the bottom left), intersected with the clip already in force; `popClip`
  // restores the previous one. A clip belongs to the target it was pushed on:
  // a canvas opened inside it draws unclipped, and the clip returns with the
  // target. Clears are clipped too.
  void pushClip(const Rect& points);
  void popClip();
  // Clips pushed on the current target and not yet popped.
  size_t clipDepth() const;

  // Queues a clear of the current target.
  void clear(Color4F color);
  // Queues a step that runs in order with the drawing when the queue is executed.
  void addStep(std::function<void(GpuBackend&)> step);

  // Executes and empties the queue.
  void flush();
  bool empty() const { return commands_.empty(); }

  // With shortcuts off every quad is drawn whole, blended and sampled linearly,
  // as the reference that the shortcuts are checked and measured against.
  void setShortcuts(bool on) { shortcuts_ = on; }
  bool shortcuts() const { return shortcuts_; }

  // Counters since the last `resetStats` (the director's, at each frame's drawing).
  const RenderStats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }
  // Counters since the renderer began, with what was flushed between frames
  // (a stroke painted as the finger moves).
  const RenderStats& totals() const { return totals_; }

 private:
  struct Command {
    enum Kind { Draw, Target, Clip, Clear, Step } kind = Draw;
    TextureHandle texture = 0;
    BlendFunc blend;
    DrawMode mode;
    size_t firstQuad = 0, quadCount = 0;
    int pageWidth = 0, pageHeight = 0;  // of the texture drawn
    TargetHandle target = 0;
    Viewport view;  // also a draw's, for its counted figures
    Color4F color;
    bool clipOn = false;
    Rect clip;
    std::function<void(GpuBackend&)> step;
  };
  struct ClipEntry {
    Rect rect;
    size_t targetDepth;  // targetStack_ size when pushed
  };
  // The clip in force on the current target, if any.
  const ClipEntry* currentClip() const;
  struct Box {
    float x0, y0, x1, y1;
  };
  // Of 4 corners; inline, as it runs for every quad queued and counted.
  static Box boxAround(const Vertex* q) {
    Box b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (int i = 1; i < 4; ++i) {
      b.x0 = std::min(b.x0, q[i].x), b.x1 = std::max(b.x1, q[i].x);
      b.y0 = std::min(b.y0, q[i].y), b.y1 = std::max(b.y1, q[i].y);
    }
    return b;
  }
  const Viewport& currentView() const;  // of the target being recorded for
  static Vec2 pixelsPerPoint(const Viewport& view);
  bool outsideDrawableArea(const Box& quadBox) const;
  static float visibleShare(const Box& quadBox, const Viewport& view, const Rect* clip);
  // A split-off opaque centre must cover this many pixels to pay for its draw.
  static constexpr float kOpaqueCentreMinPixels = 32768;
  // `scale` is the current view's pixels per point.
  bool splitOpaqueCentre(const Texture* texture, const Vertex (&quad)[4], bool tinted, Vec2 scale);
  void queueQuad(const Texture* texture, BlendFunc blend, Vertex (&quad)[4], bool tinted, bool straight,
                 bool mayJoinBlended, Vec2 scale);
  void countDraw(const Command& draw, const Vertex* quads);
  // Queues the scissor state that the current target needs now.
  void queueClipState();

  std::unique_ptr<GpuBackend> gpu_;
  std::vector<GpuResource*> resources_;
  Viewport windowView_;
  std::vector<Command> commands_, running_;
  std::vector<Vertex> vertices_, runningVertices_;
  struct TargetEntry {
    TargetHandle target;
    Viewport view;
    Rect drawn{};  // around the quads queued on it since it was pushed
    bool drewAny = false;
  };
  std::vector<TargetEntry> targetStack_;  // targets pushed while recording
  TargetEntry queueStart_{0, {}};         // target current when the queue began
  std::vector<ClipEntry> clipStack_;      // clips pushed while recording
  bool queueStartClipOn_ = false;         // scissor state when the queue began
  Rect queueStartClip_;
  bool queuedClipOn_ = false;  // scissor state at the end of the queue
  Rect queuedClip_;
  bool clipBeforeLastOn_ = false;  // scissor state before the last queued clip change
  Rect clipBeforeLast_;
  bool shortcuts_ = true;
  bool flushing_ = false;
  unsigned uploads_ = 0;  // vertex uploads so far
  RenderStats stats_, totals_;
  template <typename F>
  void count(F add) {
    add(stats_);
    add(totals_);
  }
};

}  // namespace engine
