// The renderer records, then replays. The scene graph never calls GL: visiting
// a node appends quads to the current command, and a new draw command starts
// only when the texture, the blend function or the target changes. Target
// switches (off-screen canvases), clears and custom steps (saving a canvas)
// are queued in order with the draws. `flush()` executes the queue: the
// director flushes once per frame, and code that must see the result now (a
// canvas about to be saved or read) flushes explicitly.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/gpu.h"

namespace engine {

class Texture;

struct RenderStats {
  int drawCalls = 0;
  int quads = 0;
  int flushes = 0;
};

class Renderer {
 public:
  explicit Renderer(std::unique_ptr<GpuBackend> gpu);
  ~Renderer();

  GpuBackend& gpu() { return *gpu_; }

  // The window's view; targets pushed later are drawn with their own view.
  void setWindowViewport(const Viewport& view) { windowView_ = view; }
  const Viewport& windowViewport() const { return windowView_; }

  // Queues one quad (corners bl, br, tl, tr). A null texture draws nothing.
  void addQuad(const Texture* texture, BlendFunc blend, const Vertex (&corners)[4]);
  // Queues a switch to an off-screen target; `popTarget` returns to the previous one.
  void pushTarget(TargetHandle target, const Viewport& view);
  void popTarget();
  // Queues a clear of the current target.
  void clear(Color4F color);
  // Queues a step that runs in order with the drawing when the queue is executed.
  void addStep(std::function<void(GpuBackend&)> step);

  // Executes and empties the queue.
  void flush();
  bool empty() const { return commands_.empty(); }

  // Counters since the last `resetStats`.
  const RenderStats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  struct Command {
    enum Kind { Draw, Target, Clear, Step } kind = Draw;
    TextureHandle texture = 0;
    BlendFunc blend;
    size_t firstQuad = 0, quadCount = 0;
    TargetHandle target = 0;
    Viewport view;
    Color4F color;
    std::function<void(GpuBackend&)> step;
  };

  std::unique_ptr<GpuBackend> gpu_;
  Viewport windowView_;
  std::vector<Command> commands_;
  std::vector<Vertex> vertices_;
  struct TargetEntry {
    TargetHandle target;
    Viewport view;
  };
  std::vector<TargetEntry> targetStack_;  // targets pushed while recording
  TargetEntry queueStart_{0, {}};          // target current when the queue began
  RenderStats stats_;
};

}  // namespace engine
