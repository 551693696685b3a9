// OpenGL ES 2.0 backend (GLSL ES 1.00), so the same code runs on WebGL 1 and
// Android. One shader: texture times premultiplied vertex colour. Vertices are
// uploaded per draw into one streaming buffer; indices are static.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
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

GLuint compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {0};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    logLine("render", "shader compile failed: %s", info);
  }
  return shader;
}

class GlesGpuBackend final : public GpuBackend {
 public:
  GlesGpuBackend() { setUp(); }

  void contextRestored() override {
    boundTexture_ = 0;
    currentFramebuffer_ = 0;
    indexedQuads_ = 0;
    setUp();
  }

  void setUp() {
    program_ = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, 0, "a_position");
    glBindAttribLocation(program_, 1, "a_texCoord");
    glBindAttribLocation(program_, 2, "a_color");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) logLine("render", "shader link failed");
    viewUniform_ = glGetUniformLocation(program_, "u_view");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFramebuffer_);
  }

  ~GlesGpuBackend() override {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteProgram(program_);
  }

  bool real() const override { return true; }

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
    boundTexture_ = texture;
    return texture;
  }

  void destroyTexture(TextureHandle texture) override {
    GLuint t = texture;
    if (boundTexture_ == t) boundTexture_ = 0;
    glDeleteTextures(1, &t);
  }

  TargetHandle createTarget(TextureHandle texture, int, int) override {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      logLine("render", "off-screen canvas is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, currentFramebuffer_);
    return framebuffer;
  }

  void destroyTarget(TargetHandle target) override {
    GLuint f = target;
    glDeleteFramebuffers(1, &f);
  }

  void bindTarget(TargetHandle target, const Viewport& view) override {
    currentFramebuffer_ = target == 0 ? windowFramebuffer_ : static_cast<GLint>(target);
    glBindFramebuffer(GL_FRAMEBUFFER, currentFramebuffer_);
    glViewport(0, 0, view.pixelWidth, view.pixelHeight);
    glUseProgram(program_);
    float sx = view.width > 0 ? 2.0f / view.width : 0.0f;
    float sy = view.height > 0 ? 2.0f / view.height : 0.0f;
    glUniform4f(viewUniform_, sx, sy, -1.0f, -1.0f);
    view_ = view;
  }

  void setScissor(bool enabled, const Rect& r) override {
    if (!enabled) {
      glDisable(GL_SCISSOR_TEST);
      return;
    }
    // Points to pixels of the bound target; edges round to the nearest pixel
    // so two clips that share an edge neither overlap nor leave a gap.
    float sx = view_.width > 0 ? view_.pixelWidth / view_.width : 1.0f;
    float sy = view_.height > 0 ? view_.pixelHeight / view_.height : 1.0f;
    long x0 = std::lround(r.minX() * sx), x1 = std::lround(r.maxX() * sx);
    long y0 = std::lround(r.minY() * sy), y1 = std::lround(r.maxY() * sy);
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(std::max(0L, x1 - x0)),
              static_cast<GLsizei>(std::max(0L, y1 - y0)));
  }

  void clear(Color4F c) override {
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  void drawQuads(const Vertex* vertices, int quadCount, TextureHandle texture, BlendFunc blend) override {
    if (quadCount <= 0) return;
    ensureIndices(quadCount);
    glUseProgram(program_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount) * 4 * sizeof(Vertex), vertices,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glActiveTexture(GL_TEXTURE0);
    if (boundTexture_ != texture) {
      glBindTexture(GL_TEXTURE_2D, texture);
      boundTexture_ = texture;
    }
    glBlendFunc(blend.src, blend.dst);
    glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, nullptr);
  }

  Image readPixels(int x, int y, int width, int height) override {
    Image image;
    image.width = width;
    image.height = height;
    image.premultiplied = true;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    image.flipRows();  // GL reads bottom row first
    return image;
  }

  void finish() override { glFinish(); }

 private:
  // Quads are drawn in chunks small enough for 16-bit indices.
  void ensureIndices(int quadCount) {
    if (quadCount <= indexedQuads_) return;
    std::vector<uint16_t> indices(static_cast<size_t>(quadCount) * 6);
    for (int q = 0; q < quadCount; ++q) {
      uint16_t base = static_cast<uint16_t>(q * 4);
      uint16_t* i = &indices[static_cast<size_t>(q) * 6];
      i[0] = base; i[1] = base + 1; i[2] = base + 2;
      i[3] = base + 2; i[4] = base + 1; i[5] = base + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    indexedQuads_ = quadCount;
  }

  GLuint program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  GLint viewUniform_ = -1;
  GLint windowFramebuffer_ = 0, currentFramebuffer_ = 0;
  GLuint boundTexture_ = 0;
  int indexedQuads_ = 0;
  Viewport view_;
};

}  // namespace

std::unique_ptr<GpuBackend> makeGlesGpuBackend() { return std::make_unique<GlesGpuBackend>(); }

}  // namespace engine
