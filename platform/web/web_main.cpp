// The game in the browser. The page owns the loop: one engine frame for each
// animation frame, or, with ?driver in the address of a page served for
// tests, frames only on the driver's `wait`, so window.salon.cmd(line)
// answers exactly as the headless runner's driver does. Elsewhere salon_cmd
// answers only the queries that change nothing. Input, visibility, the
// safe-area insets and the exit dialog's answer come from the page's script
// through the exported salon_* functions.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_session.h"
#include "engine/core/file_system.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "platform/shared/running_game.h"
#include "platform/web/web_audio_output.h"
#include "platform/web/web_host.h"
#include "platform/web/web_page.h"

namespace {

constexpr int kTouchId = 0;

// The canvas's WebGL context as the runner's surface.
struct WebGlSurface final : platform::Surface {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
};

struct WebGame {
  std::unique_ptr<platform::RunningGame> running;
  engine::Director* director = nullptr;
  platform::Driver* driver = nullptr;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  bool driverClock = false;
  bool testServed = false;  // every driver command answers, not only the queries
  bool hidden = false;
  bool contextLost = false;
  bool noWebGl = false;  // the surface could not be made: the page tells the grown-up
  // The screen last drawn, compared only (a freed scene's address may come
  // back for a new one, which costs no more than a missed notice).
  const engine::Scene* shownScene = nullptr;
  double lastMs = 0;
};

WebGame* game = nullptr;

// Longer than any command: refused whole rather than parsed.
constexpr size_t kMaxLine = 4096;

std::string refusal(const std::string& why) {
  engine::JsonWriter w;
  w.beginObject().field("ok", false).field("error", why).endObject();
  return w.str();
}

// Whether the line is one of the queries that change nothing, its command
// word found as the driver finds it.
bool isQuery(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  size_t from = line.find_first_not_of(" \t");
  if (from == std::string_view::npos) return true;  // a blank line answers nothing
  std::string_view word = line.substr(from, line.find_first_of(" \t", from) - from);
  for (std::string_view query : {"node", "dump", "state", "events"})
    if (word == query) return true;
  return false;
}

void frame() {
  double now = emscripten_get_now();
  float dt = static_cast<float>((now - game->lastMs) / 1000.0);
  game->lastMs = now;
  // A tab that slept must not fast-forward the game.
  if (dt > 0.1f || dt <= 0) dt = game->director->animationInterval();
  if (game->hidden || game->contextLost) return;
  game->director->frame(dt);
  // Sounds asked for before this frame belong to the screen it replaced.
  if (game->director->runningScene() != game->shownScene) {
    game->shownScene = game->director->runningScene();
    platform::web::screenChanged(now);
  }
}

EM_BOOL onContextLost(int, const void*, void*) {
  game->contextLost = true;
  engine::logLine("platform", "the WebGL context was lost");
  return EM_TRUE;  // asks the browser to restore it
}

EM_BOOL onContextRestored(int, const void*, void*) {
  engine::logLine("platform", "the WebGL context was restored");
  emscripten_webgl_make_context_current(game->context);
  if (game->director) game->director->contextRestored();
  game->contextLost = false;
  return EM_TRUE;
}

// The canvas's WebGL context, current; false (logged) when the browser gives none.
bool makeContext() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;  // an opaque canvas whatever the alpha bits: the page must not show through
  // The renderer tests neither depth nor stencil (it draws in order), so the
  // canvas has neither: the browser would clear both buffers every frame,
  // which a software GPU pays for in full.
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_TRUE;
  attrs.majorVersion = 1;
  attrs.minorVersion = 0;
  // The renderer is plain WebGL 1: turning on every extension the browser
  // offers, as the toolchain would, costs a phone a long task at launch.
  attrs.enableExtensionsByDefault = EM_FALSE;
  game->context = emscripten_webgl_create_context("#canvas", &attrs);
  if (game->context <= 0) {
    engine::logLine("platform", "this browser gives no WebGL context");
    game->noWebGl = true;
    return false;
  }
  emscripten_webgl_make_context_current(game->context);
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, onContextLost);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, onContextRestored);
  return true;
}

int failStart() {
  platform::web::startFailed(game->noWebGl ? "no WebGL" : "the game could not be put together");
  game->running.reset();
  if (game->context > 0) {
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, nullptr);
  }
  delete game;  // the page's calls find no game rather than half of one
  game = nullptr;
  return 1;
}

// Whether the game is put together: the page's calls before that find nothing to do.
bool assembled() { return game && game->director; }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* salon_cmd(const char* line) {
  static std::string answer;
  if (!assembled())
    answer = refusal("not started");
  else if (!line || strnlen(line, kMaxLine + 1) > kMaxLine)
    answer = refusal("a command line holds at most " + std::to_string(kMaxLine) + " bytes");
  else if (!game->testServed && !isQuery(line))
    answer = refusal("this page answers only node, dump, state and events");
  else
    answer = game->driver->execute(line);
  return answer.c_str();
}

// phase: 0 down, 1 move, 2 up, 3 cancel; drawing-buffer pixels from the top left.
EMSCRIPTEN_KEEPALIVE void salon_touch(int phase, float x, float y) {
  if (!assembled() || game->driverClock) return;
  engine::Vec2 p{x, y};
  switch (phase) {
    case 0: game->director->touchDown(kTouchId, p); break;
    case 1: game->director->touchMove(kTouchId, p); break;
    case 2: game->director->touchUp(kTouchId, p); break;
    default: game->director->touchCancel(kTouchId, p); break;
  }
}

EMSCRIPTEN_KEEPALIVE void salon_back() {
  if (assembled() && !game->driverClock) game->director->keyReleased(engine::KeyCode::Back);
}

EMSCRIPTEN_KEEPALIVE void salon_visible(int visible) {
  if (!assembled() || game->driverClock || game->hidden == !visible) return;
  game->hidden = !visible;
  if (visible)
    game->director->enterForeground();
  else
    game->director->enterBackground();
}

EMSCRIPTEN_KEEPALIVE void salon_resize(int width, int height) {
  if (!assembled() || width < 16 || height < 16) return;
  if (game->director->frameSize().width == width && game->director->frameSize().height == height) return;
  game->director->setView(width, height, game->director->viewTitle());
}

// The safe-area insets in drawing-buffer pixels, from the page at launch and
// on each resize; screens keep their buttons out of them when built.
EMSCRIPTEN_KEEPALIVE void salon_insets(float top, float right, float bottom, float left) {
  if (assembled()) game->director->setSafeInsets({top, right, bottom, left});
}

// A package landed: the music asked for before its file came may start now.
EMSCRIPTEN_KEEPALIVE void salon_files_arrived() {
  if (assembled()) game->director->audio().filesArrived();
}

// The page's exit confirmation: yes leaves the game in the background.
EMSCRIPTEN_KEEPALIVE void salon_exit_answer(int yes) {
  engine::logLine("host", "exit dialog answered %s", yes ? "yes" : "no");
  if (game && yes) salon_visible(0);
}

}  // extern "C"

namespace {

// The title is on screen: the page takes the game, its frames run it.
void showTitle() {
  game->shownScene = game->director->runningScene();
  // Opening the store may have set a damaged one aside, which no write
  // reports: kept now, the next start does not find the damaged file again.
  platform::web::persistSoon();
  EM_ASM({ Module.page.started(); });
  if (!game->driverClock) {
    game->lastMs = emscripten_get_now();
    emscripten_set_main_loop(frame, 0, false);
  }
}

// The title's pictures, one a task, then the title itself: no task holds the
// page for more than one picture's decode.
void preloadTitle(void*) {
  if (launch_steps::preloadNext()) {
    emscripten_async_call(preloadTitle, nullptr, 0);
    return;
  }
  launch_steps::showFirstScreen();
  showTitle();
}

void assembleGame(void*) {
  // The driver listens before the game starts, as in the headless runner. On
  // the driver's clock it answers `dialog` through the recording host; in real
  // time the page's own dialog does.
  platform::GameParts parts;
  parts.driver = true;
  parts.makeSurface = [](const engine::SurfaceAttributes&, int& width, int& height) {
    auto surface = std::make_unique<WebGlSurface>();
    surface->context = game->context;
    if (!platform::web::forcedFrame(width, height)) emscripten_get_canvas_element_size("#canvas", &width, &height);
    return std::unique_ptr<platform::Surface>(std::move(surface));
  };
  parts.makeAudio = []() -> std::unique_ptr<engine::AudioOutput> {
    if (game->driverClock) return std::make_unique<engine::NullAudioOutput>();
    return std::make_unique<platform::WebAudioOutput>();
  };
  if (!game->driverClock) parts.host = std::make_unique<platform::WebHost>();
  parts.insets = platform::web::safeInsets();
  launch_steps::askFor();
  game->running = platform::RunningGame::assemble(std::move(parts));
  if (!game->running) {
    failStart();
    return;
  }
  game->director = &game->running->director();
  game->driver = game->running->driver();
  emscripten_async_call(preloadTitle, nullptr, 0);
}

}  // namespace

// The start, one step a task, so that none holds the page for long: main()
// makes the GL context; the next task puts the game together; then a task
// for each of the title's pictures, and one that builds the title; then the
// page's animation frames run it.
int main() {
  engine::random().reseed(1);  // the headless runner's default seed, for the driver's comparisons
  engine::files().setAssetRoot("/assets");
  // The page downloaded one picture set, chosen from the canvas as the game
  // chooses; the game must not look for another.
  engine::logLine("platform", "the page brought the %dx pictures", platform::web::assetScale());
  engine::files().setWritableDir("/data");
  engine::files().setWriteListener([](const std::string&) { platform::web::persistSoon(); });

  game = new WebGame();
  game->testServed = platform::web::testServed();
  game->driverClock = game->testServed && platform::web::driverMode();
  if (!makeContext()) return failStart();
  emscripten_async_call(assembleGame, nullptr, 0);
  return 0;
}
