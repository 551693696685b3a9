// OpenGL ES 2.0 backend (GLSL ES 1.00), so the same code runs on WebGL 1 and
// Android. One shader: texture times premultiplied vertex colour. A flush's
// vertices are uploaded once into a streaming buffer (a fresh store each time:
// writing into a buffer still being drawn from stalls software GL); indices
// are static. GL state is only changed when it changes.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu.h"

namespace engine {
namespace {

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_view;  // scale x, scale y, offset x, offset y
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = vec4(a_position * u_view.xy + u_view.zw, 0.0, 1.0);
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Untinted quads at full opacity: the texel as it is. Software GL runs a
// shader this plain through a much faster path.
const char* kPlainVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform vec4 u_view;
varying vec2 v_texCoord;
void main() {
  gl_Position = vec4(a_position * u_view.xy + u_view.zw, 0.0, 1.0);
  v_texCoord = a_texCoord;
}
)";

const char* kPlainFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// SALON_GL_CHECKS=fatal in the environment makes every backend call end with
// a GL error check that aborts, so test runs stop at the call that erred.
bool fatalGlChecksRequested() {
  const char* value = std::getenv("SALON_GL_CHECKS");
  return value && std::strcmp(value, "fatal") == 0;
}

class GlesGpuBackend final : public GpuBackend {
 public:
  GlesGpuBackend() : fatalChecks_(fatalGlChecksRequested()) { setUp(); }

  // A new context: nothing this backend made or remembered is there any more.
  void contextRestored() override {
    current_ = nullptr;
    attributesFor_ = 0;
    windowStart_ = 0;
    currentFramebuffer_ = 0;
    boundTexture_ = 0;
    view_ = {};
    scissorOn_ = false;
    clearColour_ = {0, 0, 0, 0};
    sampling_.clear();
    blending_ = true;
    blend_ = {0, 0};
    countAllLost();
    setUp();
  }

  void setUp() {
    tinted_ = Program(kVertexShader, kFragmentShader);
    plain_ = Program(kPlainVertexShader, kPlainFragmentShader);
    use(tinted_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    std::vector<uint16_t> indices(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
      uint16_t base = static_cast<uint16_t>(q * 4);
      uint16_t* i = &indices[q * 6];
      i[0] = base;
      i[1] = base + 1;
      i[2] = base + 2;
      i[3] = base + 2;
      i[4] = base + 1;
      i[5] = base + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);  // the only unit drawn from
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFramebuffer_);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture_);
    check("setup");
  }

  ~GlesGpuBackend() override {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteProgram(tinted_.name);
    glDeleteProgram(plain_.name);
  }

  TextureHandle createTexture(int width, int height, const uint8_t* pixels) override {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (GLenum error = glGetError(); error != GL_NO_ERROR)
      logLine("render", "uploading a %dx%d texture failed (GL error 0x%04x)", width, height, error);
    boundTexture_ = texture;
    if (sampling_.size() <= texture) sampling_.resize(texture + 1);
    sampling_[texture] = Sampling::Linear;
    countCreated(texture, width, height, pixels != nullptr);
    check("createTexture");
    return texture;
  }

  void updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels) override {
    bindTexture(texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    countUpdated(width, height);
    check("updateTexture");
  }

  void destroyTexture(TextureHandle texture) override {
    GLuint t = texture;
    if (boundTexture_ == t) boundTexture_ = 0;
    glDeleteTextures(1, &t);
    countDestroyed(texture);
    check("destroyTexture");
  }

  TargetHandle createTarget(TextureHandle texture, int, int) override {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      logLine("render", "off-screen canvas is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, currentFramebuffer_);
    check("createTarget");
    return framebuffer;
  }

  void destroyTarget(TargetHandle target) override {
    GLuint f = target;
    glDeleteFramebuffers(1, &f);
    // Deleting the bound canvas leaves framebuffer 0 bound, which need not be
    // the window's, and a new canvas may get its name: bind the window.
    if (static_cast<GLint>(f) == currentFramebuffer_) {
      currentFramebuffer_ = windowFramebuffer_;
      glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer_);
    }
    check("destroyTarget");
  }

  void bindTarget(TargetHandle target, const Viewport& view) override {
    const GLint framebuffer = target == 0 ? windowFramebuffer_ : static_cast<GLint>(target);
    // Every frame binds the window again: in a browser each GL call crosses
    // to the GPU process, so the same target and view cost none.
    if (framebuffer == currentFramebuffer_ && view.width == view_.width && view.height == view_.height &&
        view.pixelWidth == view_.pixelWidth && view.pixelHeight == view_.pixelHeight)
      return;
    currentFramebuffer_ = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, currentFramebuffer_);
    glViewport(0, 0, view.pixelWidth, view.pixelHeight);
    float sx = view.width > 0 ? 2.0f / view.width : 0.0f;
    float sy = view.height > 0 ? 2.0f / view.height : 0.0f;
    viewScale_[0] = sx;
    viewScale_[1] = sy;
    ++viewVersion_;
    use(*current_);
    view_ = view;
    check("bindTarget");
  }

  void setScissor(bool enabled, const Rect& r) override {
    if (!enabled) {
      if (scissorOn_) glDisable(GL_SCISSOR_TEST);
      scissorOn_ = false;
      return;
    }
    // Points to pixels of the bound target; edges round to the nearest pixel
    // so two clips that share an edge neither overlap nor leave a gap.
    float sx = view_.width > 0 ? view_.pixelWidth / view_.width : 1.0f;
    float sy = view_.height > 0 ? view_.pixelHeight / view_.height : 1.0f;
    long x0 = std::lround(r.minX() * sx), x1 = std::lround(r.maxX() * sx);
    long y0 = std::lround(r.minY() * sy), y1 = std::lround(r.maxY() * sy);
    if (!scissorOn_) glEnable(GL_SCISSOR_TEST);
    scissorOn_ = true;
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(std::max(0L, x1 - x0)),
              static_cast<GLsizei>(std::max(0L, y1 - y0)));
    check("setScissor");
  }

  void clear(Color4F c) override {
    if (c.r != clearColour_.r || c.g != clearColour_.g || c.b != clearColour_.b || c.a != clearColour_.a) {
      glClearColor(c.r, c.g, c.b, c.a);
      clearColour_ = c;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    check("clear");
  }

  void uploadVertices(const Vertex* vertices, size_t quadCount) override {
    if (quadCount == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // New data in the same buffer: the attribute pointers still hold.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount * 4 * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
    check("uploadVertices");
  }

  void drawUploaded(size_t firstQuad, int quadCount, TextureHandle texture, BlendFunc blend, DrawMode mode) override {
    if (quadCount <= 0) return;
    // The attributes point at a window of the buffer that 16-bit indices can
    // address; they move only when a draw falls outside it.
    if (attributesFor_ != vertexBuffer_ || firstQuad < windowStart_ ||
        firstQuad + static_cast<size_t>(quadCount) > windowStart_ + kMaxQuadsPerDraw) {
      glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
      pointAttributesAt(firstQuad);
      attributesFor_ = vertexBuffer_;
    }
    drawIndexed(firstQuad - windowStart_, quadCount, texture, blend, mode);
  }

  Image readPixels(int x, int y, int width, int height) override {
    Image image;
    image.width = width;
    image.height = height;
    image.premultiplied = true;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    check("readPixels");
    image.flipRows();  // GL reads bottom row first
    return image;
  }

  int maxTextureSide() const override { return maxTexture_; }

  void finish() override {
    glFinish();
    quadsUnsubmitted_ = 0;
  }

 private:
  // Game scenes draw a few hundred quads at most and never reach this, so a
  // tiling mobile GPU, for which a flush mid-frame costs a reload of its
  // tiles, is never asked for one; a frame of many thousand sprites is.
  static constexpr int kQuadsPerSubmission = 4096;

  void check(const char* where) const {
    if (!fatalChecks_) return;
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    logLine("render", "GL error 0x%x in %s", error, where);
    std::abort();
  }

  struct Program {
    Program() = default;
    Program(const char* vertexSource, const char* fragmentSource) {
      name = linkProgram(vertexSource, fragmentSource, {"a_position", "a_texCoord", "a_color"});
      if (!name) return;
      view = glGetUniformLocation(name, "u_view");
      glUseProgram(name);
      glUniform1i(glGetUniformLocation(name, "u_texture"), 0);
    }
    GLuint name = 0;
    GLint view = -1;
    unsigned viewVersion = 0;  // the view last given to this program
  };

  // Makes `p` current and gives it the bound target's view if it lacks it.
  void use(Program& p) {
    if (current_ != &p) {
      glUseProgram(p.name);
      current_ = &p;
    }
    if (p.viewVersion != viewVersion_) {
      glUniform4f(p.view, viewScale_[0], viewScale_[1], viewScale_[2], viewScale_[3]);
      p.viewVersion = viewVersion_;
    }
  }

  void bindTexture(GLuint texture) {
    if (boundTexture_ == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
  }

  void pointAttributesAt(size_t firstQuad) {
    size_t base = firstQuad * 4 * sizeof(Vertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(base));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(base + 8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(base + 16));
    windowStart_ = firstQuad;
  }

  // Draws quads [first, first + count) of the window the attributes point at.
  void drawIndexed(size_t first, int count, GLuint texture, BlendFunc blend, DrawMode mode) {
    use(mode.tinted ? tinted_ : plain_);
    Sampling sampling = mode.sampling;
    bindTexture(texture);
    if (texture < sampling_.size() && sampling_[texture] != sampling) {
      GLint filter = sampling == Sampling::Nearest ? GL_NEAREST : GL_LINEAR;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      sampling_[texture] = sampling;
    }
    bool blending = blend != blend::kOpaque;
    if (blending != blending_) {
      if (blending)
        glEnable(GL_BLEND);
      else
        glDisable(GL_BLEND);
      blending_ = blending;
    }
    if (blending && blend != blend_) {
      glBlendFunc(blend.src, blend.dst);
      blend_ = blend;
    }
    // A big frame goes to the GPU in pieces: a software rasterizer (or a
    // desktop GPU) starts on the first piece while later ones are still being
    // set up, where one submission at the end would leave it idle until then.
    while (count > 0) {
      int piece = std::min(count, kQuadsPerSubmission - quadsUnsubmitted_);
      glDrawElements(GL_TRIANGLES, piece * 6, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(first * 6 * sizeof(uint16_t)));
      first += static_cast<size_t>(piece);
      count -= piece;
      quadsUnsubmitted_ += piece;
      if (quadsUnsubmitted_ == kQuadsPerSubmission) {
        glFlush();
        quadsUnsubmitted_ = 0;
      }
    }
    check("draw");
  }

  Program tinted_, plain_;
  Program* current_ = nullptr;
  float viewScale_[4] = {0, 0, -1, -1};
  unsigned viewVersion_ = 1;
  GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
  GLuint attributesFor_ = 0;  // the buffer the attribute pointers were set for
  GLint maxTexture_ = 0;      // GL_MAX_TEXTURE_SIZE of the context
  size_t windowStart_ = 0;
  GLint windowFramebuffer_ = 0, currentFramebuffer_ = 0;
  GLuint boundTexture_ = 0;
  std::vector<Sampling> sampling_;  // by texture name
  bool blending_ = true;
  bool scissorOn_ = false;
  Color4F clearColour_{0, 0, 0, 0};  // GL's initial one
  BlendFunc blend_{0, 0};
  Viewport view_;
  bool fatalChecks_ = false;
  int quadsUnsubmitted_ = 0;  // drawn since the last flush
};

}  // namespace

std::unique_ptr<GpuBackend> makeGlesGpuBackend() { return std::make_unique<GlesGpuBackend>(); }

}  // namespace engine
