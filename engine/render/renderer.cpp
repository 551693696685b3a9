#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {
namespace {
// 16-bit indices address at most this many quads in one draw.
constexpr size_t kMaxQuadsPerDraw = 16384;
}  // namespace

Renderer::Renderer(std::unique_ptr<GpuBackend> gpu) : gpu_(std::move(gpu)) {}
Renderer::~Renderer() = default;

void Renderer::addQuad(const Texture* texture, BlendFunc blend, const Vertex (&corners)[4]) {
  if (!texture) return;
  if (commands_.empty() || commands_.back().kind != Command::Draw ||
      commands_.back().texture != texture->handle() || commands_.back().blend != blend ||
      commands_.back().quadCount >= kMaxQuadsPerDraw) {
    Command draw;
    draw.kind = Command::Draw;
    draw.texture = texture->handle();
    draw.blend = blend;
    draw.firstQuad = vertices_.size() / 4;
    commands_.push_back(std::move(draw));
  }
  vertices_.insert(vertices_.end(), corners, corners + 4);
  commands_.back().quadCount++;
}

void Renderer::pushTarget(TargetHandle target, const Viewport& view) {
  targetStack_.push_back({target, view});
  Command c;
  c.kind = Command::Target;
  c.target = target;
  c.view = view;
  commands_.push_back(std::move(c));
  queueClipState();
}

void Renderer::popTarget() {
  if (targetStack_.empty()) {
    logLine("render", "canvas closed that was not open");
    return;
  }
  targetStack_.pop_back();
  Command c;
  c.kind = Command::Target;
  if (targetStack_.empty()) {
    c.target = 0;
    c.view = windowView_;
  } else {
    c.target = targetStack_.back().target;
    c.view = targetStack_.back().view;
  }
  commands_.push_back(std::move(c));
  // Clips left open on the canvas end with it.
  while (!clipStack_.empty() && clipStack_.back().targetDepth > targetStack_.size()) clipStack_.pop_back();
  queueClipState();
}

const Renderer::ClipEntry* Renderer::currentClip() const {
  if (clipStack_.empty() || clipStack_.back().targetDepth != targetStack_.size()) return nullptr;
  return &clipStack_.back();
}

size_t Renderer::clipDepth() const {
  size_t n = 0;
  for (const ClipEntry& e : clipStack_)
    if (e.targetDepth == targetStack_.size()) ++n;
  return n;
}

namespace {
bool sameClip(bool onA, const Rect& a, bool onB, const Rect& b) {
  return onA == onB && (!onA || (a.origin == b.origin && a.size == b.size));
}
}  // namespace

void Renderer::queueClipState() {
  const ClipEntry* clip = currentClip();
  bool on = clip != nullptr;
  Rect rect = on ? clip->rect : Rect{};
  // A clip change with nothing drawn since the last one replaces it, so an
  // empty clipped node does not split the batch around it.
  if (!commands_.empty() && commands_.back().kind == Command::Clip) {
    commands_.pop_back();
    queuedClipOn_ = clipBeforeLastOn_;
    queuedClip_ = clipBeforeLast_;
  }
  if (sameClip(on, rect, queuedClipOn_, queuedClip_)) return;
  Command c;
  c.kind = Command::Clip;
  c.clipOn = on;
  c.clip = rect;
  commands_.push_back(std::move(c));
  clipBeforeLastOn_ = queuedClipOn_;
  clipBeforeLast_ = queuedClip_;
  queuedClipOn_ = on;
  queuedClip_ = rect;
}

void Renderer::pushClip(const Rect& points) {
  Rect r = points;
  if (const ClipEntry* outer = currentClip()) {
    float x0 = std::max(r.minX(), outer->rect.minX()), x1 = std::min(r.maxX(), outer->rect.maxX());
    float y0 = std::max(r.minY(), outer->rect.minY()), y1 = std::min(r.maxY(), outer->rect.maxY());
    r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  clipStack_.push_back({r, targetStack_.size()});
  queueClipState();
}

void Renderer::popClip() {
  if (!currentClip()) {
    logLine("render", "clip closed that was not open");
    return;
  }
  clipStack_.pop_back();
  queueClipState();
}

void Renderer::clear(Color4F color) {
  Command c;
  c.kind = Command::Clear;
  c.color = color;
  commands_.push_back(std::move(c));
}

void Renderer::addStep(std::function<void(GpuBackend&)> step) {
  Command c;
  c.kind = Command::Step;
  c.step = std::move(step);
  commands_.push_back(std::move(c));
}

void Renderer::flush() {
  stats_.flushes++;
  if (commands_.empty()) return;
  // The queue begins on the target that was current when the last flush
  // ended (a canvas may stay open across a flush).
  gpu_->bindTarget(queueStart_.target, queueStart_.target == 0 ? windowView_ : queueStart_.view);
  gpu_->setScissor(queueStartClipOn_, queueStartClip_);
  std::vector<Command> commands;
  commands.swap(commands_);
  std::vector<Vertex> vertices;
  vertices.swap(vertices_);
  for (Command& c : commands) {
    switch (c.kind) {
      case Command::Draw:
        gpu_->drawQuads(&vertices[c.firstQuad * 4], static_cast<int>(c.quadCount), c.texture, c.blend);
        stats_.drawCalls++;
        stats_.quads += static_cast<int>(c.quadCount);
        break;
      case Command::Target:
        gpu_->bindTarget(c.target, c.view);
        break;
      case Command::Clip:
        gpu_->setScissor(c.clipOn, c.clip);
        break;
      case Command::Clear:
        gpu_->clear(c.color);
        break;
      case Command::Step:
        c.step(*gpu_);
        break;
    }
  }
  queueStart_ = targetStack_.empty() ? TargetEntry{0, windowView_} : targetStack_.back();
  const ClipEntry* clip = currentClip();
  queueStartClipOn_ = queuedClipOn_ = clip != nullptr;
  queueStartClip_ = queuedClip_ = clip ? clip->rect : Rect{};
}

}  // namespace engine
