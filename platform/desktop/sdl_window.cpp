#include "platform/desktop/sdl_window.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/scene/director.h"

namespace platform {

std::unique_ptr<SdlWindow> SdlWindow::create(int width, int height, const char* title) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::logLine("platform", "cannot start SDL video: %s", SDL_GetError());
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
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
  SDL_GL_SetSwapInterval(1);
  std::unique_ptr<SdlWindow> result(new SdlWindow());
  result->window_ = window;
  result->context_ = context;
  return result;
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_Quit();
}

void SdlWindow::run(engine::Director& director) {
  auto* window = static_cast<SDL_Window*>(window_);
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  bool mouseDown = false;
  int framesRun = 0;
  while (running_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) {
            mouseDown = true;
            director.touchDown(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
          }
          break;
        case SDL_MOUSEMOTION:
          if (mouseDown) director.touchMove(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
            mouseDown = false;
            director.touchUp(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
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
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>((now - last) / frequency);
    last = now;
    // A long stall (a debugger, a dragged window) must not fast-forward the game.
    if (dt > 0.1f) dt = director.animationInterval();
    if (freezeAfter_ < 0) {
      director.frame(dt);
    } else if (framesRun < freezeAfter_) {
      director.frame(1.0f / 60.0f);
      if (++framesRun == freezeAfter_) engine::logLine("platform", "frozen after %d frames", framesRun);
    } else {
      director.drawScene();
      SDL_Delay(15);
    }
    SDL_GL_SwapWindow(window);
  }
}

}  // namespace platform
