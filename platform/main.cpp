// The game's runner: `salon` opens the game in a desktop window;
// `salon --headless` renders off-screen with a simulated clock, and with
// `--driver` is steered one command a line on standard input (see README).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/game_app.h"
#include "app/state_report.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/director.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/sdl_audio_output.h"
#include "platform/desktop/sdl_window.h"
#include "platform/headless/driver.h"
#include "platform/headless/egl_context.h"
#include "platform/headless/recording_host.h"

#ifndef SALON_DEFAULT_ASSETS
#define SALON_DEFAULT_ASSETS "assets"
#endif

namespace {

struct Options {
  bool headless = false;
  bool driver = false;
  int width = 768, height = 1024;
  std::string data = engine::FileSystem::defaultWritableDir();
  std::string assets = SALON_DEFAULT_ASSETS;
  uint32_t seed = 1;
  double seconds = 2.0;  // headless without a driver: how long to run
  int freezeAfter = -1;  // desktop: fixed steps, then hold the frame
};

void usage() {
  std::fprintf(stderr,
               "usage: salon [--headless] [--driver] [--frame WxH] [--data DIR] [--assets DIR] [--seed N] "
               "[--seconds S] [--freeze-after FRAMES]\n");
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs %s\n", a.c_str(), what);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--driver") {
      o.driver = true;
    } else if (a == "--frame") {
      const char* v = next("WxH");
      if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16 ||
          o.width > 8192 || o.height > 8192) {
        std::fprintf(stderr, "--frame wants WxH between 16 and 8192\n");
        return false;
      }
    } else if (a == "--data") {
      const char* v = next("a directory");
      if (!v) return false;
      o.data = v;
    } else if (a == "--assets") {
      const char* v = next("a directory");
      if (!v) return false;
      o.assets = v;
    } else if (a == "--seed") {
      const char* v = next("a number");
      if (!v) return false;
      o.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
    } else if (a == "--freeze-after") {
      const char* v = next("a frame count");
      if (!v) return false;
      o.freezeAfter = std::atoi(v);
    } else if (a == "--seconds") {
      const char* v = next("a number");
      if (!v) return false;
      o.seconds = std::atof(v);
    } else {
      usage();
      return false;
    }
  }
  return true;
}

int runHeadless(const Options& o) {
  auto context = platform::EglContext::create(o.width, o.height);
  if (!context) return 1;
  engine::Director director(engine::makeGlesGpuBackend(), nullptr);
  director.setView(o.width, o.height, "Beauty Salon");
  director.store().open(engine::files().writableDir() + "/UserDefault.kv");
  platform::RecordingHost hostBridge;
  host::setHostBridge(&hostBridge);
  int code = 0;
  {
    platform::Driver driver(director, hostBridge, describeSharedGameState);
    GameApp app;
    director.launch(app);
    if (o.driver) {
      code = driver.run(std::cin, std::cout);
    } else {
      int frames = static_cast<int>(o.seconds * 60);
      for (int i = 0; i < frames; ++i) driver.step();
    }
  }
  host::setHostBridge(nullptr);
  return code;
}

int runDesktop(const Options& o) {
  auto window = platform::SdlWindow::create(o.width, o.height, "Beauty Salon");
  if (!window) {
    std::fprintf(stderr, "no window could be opened; try --headless\n");
    return 1;
  }
  engine::Director director(engine::makeGlesGpuBackend(), std::make_unique<platform::SdlAudioOutput>());
  director.setView(o.width, o.height, "Beauty Salon");
  director.store().open(engine::files().writableDir() + "/UserDefault.kv");
  // Yes in the exit dialog ends the loop; the runner then returns 0.
  platform::DesktopHost hostBridge([&window] { window->quit(); });
  hostBridge.setParentalGate(platform::askGrownUpWithMessageBox);
  host::setHostBridge(&hostBridge);
  {
    GameApp app;
    director.launch(app);
    if (o.freezeAfter >= 0) window->freezeAfter(o.freezeAfter);
    window->run(director);
  }
  host::setHostBridge(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) return 2;
  engine::random().reseed(o.seed);
  engine::files().setAssetRoot(o.assets);
  engine::files().setWritableDir(o.data);
  return o.headless ? runHeadless(o) : runDesktop(o);
}
