/*
 * Makes OpenGL ES 2.0 usable without a window by rendering into an off-screen pbuffer of the
 * requested size. Creation goes from display to config, surface and context and ends with the
 * context current on the calling thread. A failure on the way is logged and returns null after
 * releasing what was made; on success the returned object owns the surface and the context.
 */
#include "platform/headless/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/core/log.h"

namespace platform {
namespace {

EGLDisplay openDisplay() {
  // Prefer Mesa's surfaceless platform: it needs no X server or GPU device.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // A non-null pointer does not prove that the platform is supported, so the display it returns is
  // still checked. If it cannot be had or initialised, the default display is tried.
  if (getPlatformDisplay) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(int width, int height, const engine::SurfaceAttributes& format) {
  EGLDisplay display = openDisplay();
  if (display == EGL_NO_DISPLAY) {
    engine::logLine("platform", "no EGL display");
    return nullptr;
  }
  // The bound API is a per-thread setting that decides which kind of context eglCreateContext
  // makes.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint configAttributes[] = {
      EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,  EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE,   format.redBits,
      EGL_GREEN_SIZE,   format.greenBits, EGL_BLUE_SIZE,       format.blueBits,    EGL_ALPHA_SIZE, format.alphaBits,
      EGL_DEPTH_SIZE,   format.depthBits, EGL_STENCIL_SIZE,    format.stencilBits, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  // Finding no match still counts as success with a count of 0, so both are tested. The sizes
  // asked for are minimums.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    engine::logLine("platform", "no EGL pbuffer config of the pixel format asked for");
    eglTerminate(display);
    return nullptr;
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  // Both handles are tested together so that one cleanup path serves all three failures,
  // destroying only what was made.
  if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT || !eglMakeCurrent(display, surface, surface, context)) {
    engine::logLine("platform", "cannot make an EGL context current (error 0x%x)", eglGetError());
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    eglTerminate(display);
    return nullptr;
  }
  std::unique_ptr<EglContext> result(new EglContext());
  result->display_ = display;
  result->surface_ = surface;
  result->context_ = context;
  return result;
}

EglContext::~EglContext() {
  // EGL puts off destroying a context or surface that is still current, so both are released
  // first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  eglDestroySurface(display_, surface_);
  // The display stays initialised: terminating it unloads the driver, and a
  // later context in the same process (tests make several) would load it anew.
}

void EglContext::makeCurrent() { eglMakeCurrent(display_, surface_, surface_, context_); }
void EglContext::swap() { eglSwapBuffers(display_, surface_); }

}  // namespace platform
