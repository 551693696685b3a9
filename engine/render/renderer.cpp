#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

Renderer::Renderer(std::unique_ptr<GpuBackend> gpu) : gpu_(std::move(gpu)) {}

Renderer::~Renderer() {
  for (GpuResource* resource : std::vector<GpuResource*>(resources_)) resource->rendererGone();
}

void Renderer::removeResource(GpuResource* resource) {
  resources_.erase(std::remove(resources_.begin(), resources_.end(), resource), resources_.end());
}

void Renderer::contextRestored() {
  gpu_->contextRestored();
  for (GpuResource* resource : resources_) resource->remakeAfterContextLoss(*gpu_);
}

namespace {

// Adding and taking away 1.5 * 2^23 rounds a float below 2^22 to a whole
// number inline, where std::round is a library call on every corner.
bool whole(float v) {
  constexpr float kRound = 12582912.0f;
  const float r = std::fabs(v) < 4194304.0f ? (v + kRound) - kRound : std::round(v);
  return std::fabs(v - r) < 1e-3f;
}

// Texels land one to one on whole pixels: linear and nearest sampling agree.
bool texelExact(const Vertex (&q)[4], Vec2 pixelsPerPoint, int texelsWide, int texelsHigh) {
  if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[2].x || q[1].x != q[3].x) return false;
  if (q[0].v != q[1].v || q[2].v != q[3].v || q[0].u != q[2].u || q[1].u != q[3].u) return false;
  const float sx = pixelsPerPoint.x, sy = pixelsPerPoint.y;
  float x0 = q[0].x * sx, x1 = q[1].x * sx, y0 = q[0].y * sy, y1 = q[2].y * sy;
  if (!whole(x0) || !whole(x1) || !whole(y0) || !whole(y1)) return false;
  // Texel edges on pixel edges, so texel centres fall on pixel centres.
  if (!whole(q[0].u * texelsWide) || !whole(q[0].v * texelsHigh)) return false;
  return std::fabs(std::fabs(x1 - x0) - std::fabs(q[1].u - q[0].u) * texelsWide) < 1e-3f &&
         std::fabs(std::fabs(y1 - y0) - std::fabs(q[2].v - q[0].v) * texelsHigh) < 1e-3f;
}

bool sameColour(const Vertex (&q)[4]) {
  for (int i = 1; i < 4; ++i)
    if (q[i].r != q[0].r || q[i].g != q[0].g || q[i].b != q[0].b || q[i].a != q[0].a) return false;
  return true;
}

// Shrinks a quad whose u runs along bl->br and v along bl->tl to the texture
// rectangle [u0, u1] x [v0, v1]; the quad's points move with their texture
// coordinates, so every pixel still drawn gets the same texel as before.
// False when nothing of the quad is left.
bool trim(Vertex (&q)[4], float u0, float u1, float v0, float v1) {
  float du = q[1].u - q[0].u, dv = q[2].v - q[0].v;
  if (du == 0 || dv == 0) return true;
  float s0 = (u0 - q[0].u) / du, s1 = (u1 - q[0].u) / du;
  float t0 = (v0 - q[0].v) / dv, t1 = (v1 - q[0].v) / dv;
  if (s0 > s1) std::swap(s0, s1);
  if (t0 > t1) std::swap(t0, t1);
  s0 = std::max(s0, 0.0f), s1 = std::min(s1, 1.0f), t0 = std::max(t0, 0.0f), t1 = std::min(t1, 1.0f);
  if (s0 >= s1 || t0 >= t1) return false;
  if (s0 <= 0 && s1 >= 1 && t0 <= 0 && t1 >= 1) return true;
  Vec2 o{q[0].x, q[0].y}, ex{q[1].x - q[0].x, q[1].y - q[0].y}, ey{q[2].x - q[0].x, q[2].y - q[0].y};
  float ou = q[0].u, ov = q[0].v;
  const float ss[4] = {s0, s1, s0, s1}, ts[4] = {t0, t0, t1, t1};
  for (int i = 0; i < 4; ++i) {
    q[i].x = o.x + ex.x * ss[i] + ey.x * ts[i];
    q[i].y = o.y + ex.y * ss[i] + ey.y * ts[i];
    q[i].u = ou + du * ss[i];
    q[i].v = ov + dv * ts[i];
  }
  return true;
}

// The area of a quad (corners bl, br, tl, tr): half the cross product of its diagonals.
float quadArea(float ax, float ay, float bx, float by) { return 0.5f * std::fabs(ax * by - ay * bx); }

}  // namespace

Vec2 Renderer::pixelsPerPoint(const Viewport& view) {
  return {view.width > 0 ? view.pixelWidth / view.width : 1.0f,
          view.height > 0 ? view.pixelHeight / view.height : 1.0f};
}

const Viewport& Renderer::currentView() const { return targetStack_.empty() ? windowView_ : targetStack_.back().view; }

// A quad wholly beyond the target's edges, or beyond the clip in force by
// more than the pixel that rounding the scissor's edges may add, covers no
// pixel. (A strip's items scrolled away and tools parked off the screen.)
bool Renderer::outsideDrawableArea(const Box& b) const {
  const Viewport& view = currentView();
  if (view.width > 0 && view.height > 0 && (b.x1 <= 0 || b.y1 <= 0 || b.x0 >= view.width || b.y0 >= view.height))
    return true;
  const ClipEntry* clip = currentClip();
  if (!clip) return false;
  float mx = view.pixelWidth > 0 ? view.width / view.pixelWidth : 1.0f;
  float my = view.pixelHeight > 0 ? view.height / view.pixelHeight : 1.0f;
  const Rect& r = clip->rect;
  return b.x1 <= r.minX() - mx || b.x0 >= r.maxX() + mx || b.y1 <= r.minY() - my || b.y0 >= r.maxY() + my;
}

// How much of a box lies within the target and the clip (exact for quads
// along the axes, near enough for turned ones).
float Renderer::visibleShare(const Box& b, const Viewport& view, const Rect* clip) {
  const float area = (b.x1 - b.x0) * (b.y1 - b.y0);
  if (!(area > 0)) return 0;
  float x0 = b.x0, y0 = b.y0, x1 = b.x1, y1 = b.y1;
  if (view.width > 0 && view.height > 0)
    x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f), x1 = std::min(x1, view.width), y1 = std::min(y1, view.height);
  if (clip) {
    const Rect& r = *clip;
    x0 = std::max(x0, r.minX()), y0 = std::max(y0, r.minY()), x1 = std::min(x1, r.maxX()), y1 = std::min(y1, r.maxY());
  }
  return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) / area : 0.0f;
}

void Renderer::addQuad(const Texture* texture, BlendFunc blend, const Vertex (&corners)[4]) {
  if (!texture) return;
  Vertex quad[4] = {corners[0], corners[1], corners[2], corners[3]};
  bool straight = quad[0].v == quad[1].v && quad[2].v == quad[3].v && quad[0].u == quad[2].u && quad[1].u == quad[3].u;
  bool tinted = true;
  const bool uniform = shortcuts_ && sameColour(quad);
  if (shortcuts_) {
    const Coverage& cover = texture->coverage();
    // Where transparent texels change nothing, a wholly transparent picture
    // is skipped and a quad shrinks to the visible texels.
    const bool zeroKeepsTarget = blend.zeroSourceKeepsTarget();
    if (cover.empty && zeroKeepsTarget) return;
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    if (straight && uniform && zeroKeepsTarget &&
        (cover.x0 > 0 || cover.y0 > 0 || cover.x1 < texture->width() || cover.y1 < texture->height())) {
      if (!trim(quad, cover.x0 / tw, cover.x1 / tw, cover.y0 / th, cover.y1 / th)) return;
    }
    if (blend == blend::kPremultiplied && cover.opaque && quad[0].a == 255 && uniform) blend = blend::kOpaque;
    tinted = !(uniform && quad[0].r == 255 && quad[0].g == 255 && quad[0].b == 255 && quad[0].a == 255);
  }
  const Vec2 scale = pixelsPerPoint(currentView());
  if (shortcuts_ && uniform && straight && blend == blend::kPremultiplied && quad[0].a == 255 &&
      splitOpaqueCentre(texture, quad, tinted, scale))
    return;
  queueQuad(texture, blend, quad, tinted, straight, true, scale);
}

// A quad of a picture opaque inside draws its centre unblended and its edges
// blended, when the centre is large enough to pay for the draw it adds.
// The pieces meet where their texture coordinates do, so every pixel is
// drawn once with the texel it had. True when the quad was queued in pieces.
bool Renderer::splitOpaqueCentre(const Texture* texture, const Vertex (&quad)[4], bool tinted, Vec2 scale) {
  const OpaqueRect& inner = texture->coverage().inner;
  if (inner.empty()) return false;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  const float u0 = std::min(quad[0].u, quad[1].u), u1 = std::max(quad[0].u, quad[1].u);
  const float v0 = std::min(quad[0].v, quad[2].v), v1 = std::max(quad[0].v, quad[2].v);
  const float iu0 = std::max(u0, inner.x0 / tw), iu1 = std::min(u1, inner.x1 / tw);
  const float iv0 = std::max(v0, inner.y0 / th), iv1 = std::min(v1, inner.y1 / th);
  if (iu0 >= iu1 || iv0 >= iv1) return false;
  Vertex centre[4] = {quad[0], quad[1], quad[2], quad[3]};
  if (!trim(centre, iu0, iu1, iv0, iv1)) return false;
  const Box box = boxAround(centre);
  // Splitting a batch of this texture in progress (icons of one atlas page)
  // costs a draw more than splitting before one.
  const Command* last = commands_.empty() ? nullptr : &commands_.back();
  const bool inBatch =
      last && last->kind == Command::Draw && last->texture == texture->handle() && last->blend == blend::kPremultiplied;
  const float pays = inBatch ? 4 * kOpaqueCentreMinPixels : kOpaqueCentreMinPixels;
  const ClipEntry* clip = currentClip();
  if ((box.x1 - box.x0) * scale.x * (box.y1 - box.y0) * scale.y *
          visibleShare(box, currentView(), clip ? &clip->rect : nullptr) <
      pays)
    return false;
  // The centre first: the edges then stay open for the next quad of the texture.
  queueQuad(texture, blend::kOpaque, centre, tinted, true, false, scale);
  // The edges, below, above, left and right of the centre.
  const float strips[4][4] = {{u0, u1, v0, iv0}, {u0, u1, iv1, v1}, {u0, iu0, iv0, iv1}, {iu1, u1, iv0, iv1}};
  for (const auto& r : strips) {
    if (r[0] >= r[1] || r[2] >= r[3]) continue;
    Vertex strip[4] = {quad[0], quad[1], quad[2], quad[3]};
    if (trim(strip, r[0], r[1], r[2], r[3]))
      queueQuad(texture, blend::kPremultiplied, strip, tinted, true, true, scale);
  }
  return true;
}

void Renderer::queueQuad(const Texture* texture, BlendFunc blend, Vertex (&quad)[4], bool tinted, bool straight,
                         bool mayJoinBlended, Vec2 scale) {
  const Box box = boxAround(quad);
  if (shortcuts_ && outsideDrawableArea(box)) return;
  Sampling sampling = Sampling::Linear;
  if (texture->inAtlas()) {
    Rect r = texture->pageRect();
    for (Vertex& v : quad) {
      v.u = r.origin.x + v.u * r.size.width;
      v.v = r.origin.y + v.v * r.size.height;
    }
  }
  if (shortcuts_ && straight && texelExact(quad, scale, texture->pageWidth(), texture->pageHeight()))
    sampling = Sampling::Nearest;
  TextureHandle handle = texture->handle();
  Command* last = commands_.empty() ? nullptr : &commands_.back();
  // An opaque quad may join blended quads of its texture: blending it changes
  // nothing (an opaque centre does not: it was split off to go unblended).
  // An untinted one may join tinted ones: the multiply by white neither.
  if (last && last->kind == Command::Draw && last->texture == handle && last->quadCount < kMaxQuadsPerDraw &&
      (last->blend == blend || (mayJoinBlended && blend == blend::kOpaque && last->blend == blend::kPremultiplied)) &&
      (last->mode.tinted || !tinted)) {
    // Either sampling gives the same pixels for an exact quad; the batch keeps linear if any needs it.
    if (sampling == Sampling::Linear) last->mode.sampling = Sampling::Linear;
  } else {
    Command draw;
    draw.kind = Command::Draw;
    draw.texture = handle;
    draw.blend = blend;
    draw.mode = {sampling, tinted};
    draw.firstQuad = vertices_.size() / 4;
    // What the counted figures need: the batch's target and clip, and its page's size.
    draw.view = currentView();
    const ClipEntry* clip = currentClip();
    draw.clipOn = clip != nullptr;
    draw.clip = clip ? clip->rect : Rect{};
    draw.pageWidth = texture->pageWidth();
    draw.pageHeight = texture->pageHeight();
    commands_.push_back(std::move(draw));
  }
  vertices_.insert(vertices_.end(), quad, quad + 4);
  commands_.back().quadCount++;
  if (!targetStack_.empty()) {
    TargetEntry& t = targetStack_.back();
    float x0 = box.x0, x1 = box.x1, y0 = box.y0, y1 = box.y1;
    if (t.drewAny) {
      x0 = std::min(x0, t.drawn.minX()), x1 = std::max(x1, t.drawn.maxX());
      y0 = std::min(y0, t.drawn.minY()), y1 = std::max(y1, t.drawn.maxY());
    }
    t.drawn = Rect(x0, y0, x1 - x0, y1 - y0);
    t.drewAny = true;
  }
}

bool Renderer::drawnOnTarget(Rect& bounds) const {
  if (targetStack_.empty() || !targetStack_.back().drewAny) return false;
  bounds = targetStack_.back().drawn;
  return true;
}

void Renderer::pushTarget(TargetHandle target, const Viewport& view) {
  targetStack_.push_back({target, view, {}, false});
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

// The figures of a draw, summed over its quads here rather than as each is
// queued: counting costs nothing on the way in and one pass per flush.
void Renderer::countDraw(const Command& c, const Vertex* quads) {
  const Vec2 scale = pixelsPerPoint(c.view);
  double pixels = 0, texels = 0;
  for (size_t i = 0; i < c.quadCount; ++i) {
    const Vertex* q = quads + i * 4;
    const float pixelArea =
        quadArea(q[3].x - q[0].x, q[3].y - q[0].y, q[2].x - q[1].x, q[2].y - q[1].y) * scale.x * scale.y;
    const float texelArea = quadArea(q[3].u - q[0].u, q[3].v - q[0].v, q[2].u - q[1].u, q[2].v - q[1].v) *
                            static_cast<float>(c.pageWidth) * static_cast<float>(c.pageHeight);
    const float shown = visibleShare(boxAround(q), c.view, c.clipOn ? &c.clip : nullptr);
    pixels += pixelArea * shown;
    texels += texelArea * shown;
  }
  count([&](RenderStats& s) {
    s.drawCalls++;
    s.quads += static_cast<int>(c.quadCount);
    (c.blend == blend::kOpaque ? s.opaquePixels : s.blendedPixels) += pixels;
    s.texelsSampled += texels;
  });
}

void Renderer::flush() {
  count([](RenderStats& s) { s.flushes++; });
  if (commands_.empty()) return;
  // The queue begins on the target that was current when the last flush
  // ended (a canvas may stay open across a flush).
  gpu_->bindTarget(queueStart_.target, queueStart_.target == 0 ? windowView_ : queueStart_.view);
  gpu_->setScissor(queueStartClipOn_, queueStartClip_);
  // The queue runs from its own storage, so steps may queue work for the next
  // flush; both keep their capacity from frame to frame. A flush from inside
  // a step runs from fresh storage and the outer one uploads its vertices again.
  bool nested = flushing_;
  std::vector<Command> nestedCommands;
  std::vector<Vertex> nestedVertices;
  std::vector<Command>& commands = nested ? nestedCommands : running_;
  std::vector<Vertex>& vertices = nested ? nestedVertices : runningVertices_;
  commands.swap(commands_);
  vertices.swap(vertices_);
  flushing_ = true;
  ++uploads_;
  gpu_->uploadVertices(vertices.data(), vertices.size() / 4);
  count([&](RenderStats& s) { s.vertexBytes += vertices.size() * sizeof(Vertex); });
  unsigned myUpload = uploads_;
  for (Command& c : commands) {
    switch (c.kind) {
      case Command::Draw:
        if (uploads_ != myUpload) {
          myUpload = ++uploads_;
          gpu_->uploadVertices(vertices.data(), vertices.size() / 4);
          count([&](RenderStats& s) { s.vertexBytes += vertices.size() * sizeof(Vertex); });
        }
        gpu_->drawUploaded(c.firstQuad, static_cast<int>(c.quadCount), c.texture, c.blend, c.mode);
        countDraw(c, vertices.data() + c.firstQuad * 4);
        break;
      case Command::Target: gpu_->bindTarget(c.target, c.view); break;
      case Command::Clip: gpu_->setScissor(c.clipOn, c.clip); break;
      case Command::Clear: gpu_->clear(c.color); break;
      case Command::Step: c.step(*gpu_); break;
    }
  }
  flushing_ = nested;
  commands.clear();
  vertices.clear();
  queueStart_ = targetStack_.empty() ? TargetEntry{0, windowView_, {}, false} : targetStack_.back();
  const ClipEntry* clip = currentClip();
  queueStartClipOn_ = queuedClipOn_ = clip != nullptr;
  queueStartClip_ = queuedClip_ = clip ? clip->rect : Rect{};
}

}  // namespace engine
