// The game's runner: `salon --headless` renders off-screen with a simulated
// clock, and with `--driver` is steered one command a line on standard input
// (see README). Without --headless it hands over to `salon-window`, built
// beside it, so the headless runner never loads SDL2 or FFmpeg.
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/game_session.h"
#include "app/state_report.h"
#include "engine/scene/director.h"
#include "platform/headless/driver.h"
#include "platform/headless/egl_context.h"
#include "platform/headless/recording_host.h"
#include "platform/runner_options.h"

namespace {

int runHeadless(const platform::RunnerOptions& o) {
  auto context = platform::EglContext::create(o.width, o.height);
  if (!context) return 1;
  engine::Director director(engine::makeGlesGpuBackend(), nullptr);
  platform::RecordingHost hostBridge;
  // The driver listens before the game starts, so what the launch logs
  // (a damaged store, a missing picture) reaches `events`.
  platform::Driver driver(director, &hostBridge, describeSharedGameState);
  GameSession game(director, o.width, o.height, hostBridge);
  if (o.driver) return driver.run(std::cin, std::cout);
  long frames = std::lround(o.seconds * 60);
  for (long i = 0; i < frames; ++i) driver.step();
  return 0;
}

int runWindow(char** argv) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path window = (ec ? std::filesystem::path(argv[0]) : self).parent_path() / "salon-window";
  execv(window.c_str(), argv);
  std::fprintf(stderr, "salon: cannot start the window (%s: %s); run without a window with --headless\n",
               window.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::RunnerOptions o;
  if (std::optional<int> status = platform::readRunnerOptions(argc, argv, o)) return *status;
  if (!o.headless) {
    if (!platform::hasDisplay()) {
      platform::reportNoDisplay();
      return 1;
    }
    return runWindow(argv);
  }
  platform::applyRunnerOptions(o);
  return runHeadless(o);
}
