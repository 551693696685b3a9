/*
 * Opens an SDL window with an OpenGL ES 2.0 context and drives the director from it: input is
 * drained first, then the director advances or redraws, then the picture is presented. When the
 * frame is larger than the display's usable area, rendering goes to an off-screen framebuffer that
 * stays bound between frames, and presenting copies it to the window. The scale chosen at creation
 * ties the two sides together: the copy is made only below 1, and mouse positions are divided by
 * it. The real-time loop and the fixed step share the same input and present code.
 */
#include "platform/desktop/sdl_window.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/gl_program.h"
#include "engine/scene/director.h"

namespace platform {
namespace {

// Window pixels per frame pixel so that the frame fits the display's usable
// area; never more than 1.
float fitScale(int width, int height) {
  SDL_Rect usable;
  // Only display 0 is measured. If SDL cannot report its area, or reports an empty one, the frame
  // is left unscaled.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return 1.0f;
  // The tighter ratio wins, so both sides fit: a 1200x1600 frame in a usable area of 1920x1000
  // gives min(1, 1.6, 0.625) = 0.625. Both sizes are divisors and must be positive.
  return std::min({1.0f, static_cast<float>(usable.w) / width, static_cast<float>(usable.h) / height});
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(int width, int height, const char* title,
                                             const engine::SurfaceAttributes& format) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::logLine("platform", "cannot start SDL video: %s", SDL_GetError());
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  // SDL uses these attributes when it creates the window and the context, so they have to be set
  // before both. The bit sizes are minimums; the format obtained may have more.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, format.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, format.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
  float scale = fitScale(width, height);
  // Rounded to whole pixels, with a floor of 1 so that a very narrow frame cannot end up with a
  // zero side. At 0.625, 1200x1600 becomes 750x1000.
  int windowWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
  int windowHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                        windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  // No SdlWindow exists yet whose destructor could clean up, so each failure from here on releases
  // the earlier steps itself, in reverse order.
  if (!window) {
    engine::logLine("platform", "cannot open a window: %s", SDL_GetError());
    SDL_Quit();
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    engine::logLine("platform", "cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  // Where the driver honours it, the swap waits for the display's refresh. That wait is what paces
  // run(), which has no delay of its own while the game advances.
  SDL_GL_SetSwapInterval(1);
  std::unique_ptr<SdlWindow> result(new SdlWindow());
  result->window_ = window;
  result->context_ = context;
  if (scale < 1.0f) {
    // Needs a current context, which SDL_GL_CreateContext has just provided. scale_ is set only on
    // success; otherwise it stays 1, so present() swaps directly and mouse positions pass through
    // unchanged.
    if (result->makeScaledTarget(width, height)) {
      result->scale_ = scale;
      engine::logLine("platform", "the %dx%d frame is shown at %dx%d to fit the display", width, height, windowWidth,
                      windowHeight);
    } else {
      engine::logLine("platform", "cannot scale the frame down; the window is cut off by the display");
    }
  }
  return result;
}

// The frame is drawn into a texture of its own size (left bound, so the
// renderer takes it as its window) and shown on the smaller window by one
// textured quad.
bool SdlWindow::makeScaledTarget(int width, int height) {
  // The corners span -1 to 1 in clip space and t maps them to the texture's 0 to 1, so p = (-1, 1)
  // reads t = (0, 1). Both pictures have their origin at the bottom left, so nothing is flipped.
  // present() feeds p through attribute 0, so it has to sit at that location.
  static const char* kVertex =
      "attribute vec2 p; varying vec2 t;\n"
      "void main() { t = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }\n";
  static const char* kFragment =
      "precision mediump float; varying vec2 t; uniform sampler2D s;\n"
      "void main() { gl_FragColor = texture2D(s, t); }\n";
  program_ = engine::linkProgram(kVertex, kFragment, {"p"});
  if (!program_) return false;
  // Triangle strip order: bottom left, bottom right, top left, top right. Two triangles cover the
  // whole window.
  const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenBuffers(1, &quad_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, which this texture does not have. Clamping to
  // the edge is what ES 2.0 demands for sizes that are not powers of two.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLuint depthStencil = 0;
  glGenRenderbuffers(1, &depthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
  // Stencil only, without depth. The size must equal the texture's, because ES 2.0 requires all
  // attachments of a framebuffer to have the same dimensions.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Without a stencil the clip of scroll views is lost, but the frame shows.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
  }
  return true;
}

SdlWindow::~SdlWindow() {
  // The GL objects of the scaled target go with their context, so none is deleted by name. The
  // window outlives the context that draws on it, and SDL shuts down last.
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_Quit();
}

void SdlWindow::present() {
  auto* window = static_cast<SDL_Window*>(window_);
  // The scale decides: a failed makeScaledTarget() can leave framebuffer_ non-zero, but scale_ is
  // then still 1.
  if (framebuffer_ && scale_ < 1.0f) {
    // The renderer may keep track of the GL state it set: whatever this
    // borrows is put back as it was.
    GLint program = 0, texture = 0, buffer = 0, unit = 0, attribEnabled = 0, attribSize = 4, attribType = GL_FLOAT;
    GLint attribNormalized = 0, attribStride = 0, attribBuffer = 0, viewport[4] = {0, 0, 0, 0};
    void* attribPointer = nullptr;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    // Texture bindings belong to a unit, so the active unit is saved first and the binding is then
    // read from unit 0, the one the copy uses. Restoring runs the other way: texture on unit 0,
    // then the unit.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attribEnabled);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &attribSize);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_TYPE, &attribType);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &attribNormalized);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &attribStride);
    // An attribute remembers the buffer that was bound when its pointer was set, which can differ
    // from the current GL_ARRAY_BUFFER binding. Both are saved.
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &attribBuffer);
    glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &attribPointer);
    GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST),
              stencil = glIsEnabled(GL_STENCIL_TEST);

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    // Blending would mix the copy with old window contents, and the renderer's scissor or stencil
    // test could cut parts of it away.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glUseProgram(program_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(window);

    // Bound again after the swap, so that the next frame and any read of the picture use the
    // full-size frame and not the window.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // glVertexAttribPointer takes its buffer from the current binding, so the attribute's own
    // buffer is bound for that call and the general binding is put back afterwards.
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(attribBuffer));
    glVertexAttribPointer(0, attribSize, static_cast<GLenum>(attribType), attribNormalized ? GL_TRUE : GL_FALSE,
                          attribStride, attribPointer);
    if (!attribEnabled) glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(unit));
    glUseProgram(static_cast<GLuint>(program));
    if (blend) glEnable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    if (stencil) glEnable(GL_STENCIL_TEST);
    return;
  }
  SDL_GL_SwapWindow(window);
}

void SdlWindow::pollEvents(engine::Director& director) {
  // At a scale of 0.625, a click at window pixel (375, 500) becomes frame position (600, 800).
  auto frame = [this](int x, int y) { return engine::Vec2{x / scale_, y / scale_}; };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // Only clears the flag: the rest of the queue is still handled and the current frame is
      // still run and shown before run() tests it.
      case SDL_QUIT: running_ = false; break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          mouseDown_ = true;
          director.touchDown(0, frame(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        // Moves and releases are passed on only after a left press seen here, so hovering never
        // reaches the director.
        if (mouseDown_) director.touchMove(0, frame(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          director.touchUp(0, frame(e.button.x, e.button.y));
        }
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_BACKSPACE)
          director.keyReleased(engine::KeyCode::Back);
        else
          director.keyReleased(engine::KeyCode::Other);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) director.enterBackground();
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) director.enterForeground();
        break;
      default: break;
    }
  }
}

// Does not look at running_, so a close request met here takes effect once control is back in
// run(). The time spent here counts towards the next dt of run().
void SdlWindow::stepFixed(engine::Director& director) {
  pollEvents(director);
  director.frame(1.0f / 60.0f);
  present();
}

void SdlWindow::run(engine::Director& director) {
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  int framesRun = 0;
  while (running_) {
    if (betweenFrames_) betweenFrames_();
    // The callback may have called quit(), as it does at the end of the driver's input; testing
    // again avoids one more frame.
    if (!running_) break;
    pollEvents(director);
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>((now - last) / frequency);
    last = now;
    // A long stall (a debugger, a dragged window, a driver's `wait`) must
    // not fast-forward the game.
    if (dt > 0.1f) dt = director.animationInterval();
    // Negative, the default, runs in real time. With 2, two frames of 1/60 s run whatever dt is,
    // then the scene is only redrawn; with 0 it is redrawn from the start and never advances.
    if (freezeAfter_ < 0) {
      director.frame(dt);
    } else if (framesRun < freezeAfter_) {
      director.frame(1.0f / 60.0f);
      if (++framesRun == freezeAfter_) engine::logLine("platform", "frozen after %d frames", framesRun);
    } else {
      director.drawScene();
      // Keeps the frozen loop from spinning where the swap does not wait.
      SDL_Delay(15);
    }
    present();
  }
}

}  // namespace platform
