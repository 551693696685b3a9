/*
 * Builds a GL program from two shader sources, with 0 standing for failure at both the compile and
 * the link step. Both shaders are compiled before either result is tested, so one call can log the
 * errors of both.
 */
#include "engine/render/gl_program.h"

#include "engine/core/log.h"

namespace engine {

namespace {

GLuint compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char info[1024] = {0};
  glGetShaderInfoLog(shader, sizeof info, nullptr, info);
  logLine("render", "shader compile failed: %s", info);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint linkProgram(const char* vertexSource, const char* fragmentSource,
                   std::initializer_list<const char*> attributes) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bindings take effect only at the next link, so they must precede glLinkProgram.
    GLuint location = 0;
    for (const char* name : attributes) glBindAttribLocation(program, location++, name);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      logLine("render", "shader link failed");
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A shader attached to a live program is only marked for deletion and goes when that program
  // does.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace engine
