// Compiles and links a GLSL ES 1.00 program on the current context, with its
// vertex attributes bound to locations 0, 1, 2... in the order given. Shared by
// the engine's GL backend and the desktop window's own scaling quad.
#pragma once

#include <GLES2/gl2.h>

#include <initializer_list>

namespace engine {

// The linked program, or 0 (logged, nothing left behind) when a shader does
// not compile or the program does not link.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::initializer_list<const char*> attributes);

}  // namespace engine
