#include "engine/render/renderer.h"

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
      case Command::Clear:
        gpu_->clear(c.color);
        break;
      case Command::Step:
        c.step(*gpu_);
        break;
    }
  }
  queueStart_ = targetStack_.empty() ? TargetEntry{0, windowView_} : targetStack_.back();
}

}  // namespace engine
