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
#include "platform/headless/egl_context.h"
#include "platform/shared/runner_options.h"
#include "platform/shared/running_game.h"
#include "platform/shared/thread_work_pool.h"

namespace {

int runHeadless(const platform::RunnerOptions& o) {
  // The title's pictures decode while the GL context is made.
  const platform::DecodingAhead ahead(
      launch_steps::firstScreenFiles({static_cast<float>(o.width), static_cast<float>(o.height)}));
  platform::GameParts parts;
  parts.width = o.width;
  parts.height = o.height;
  parts.driver = true;
  parts.noGpu = o.noGpu;
  parts.makeSurface = [noGpu = o.noGpu](const engine::SurfaceAttributes& format, int& width, int& height) {
    if (noGpu) return std::make_unique<platform::Surface>();  // no context: nothing calls GL
    return std::unique_ptr<platform::Surface>(platform::EglContext::create(width, height, format));
  };
  std::unique_ptr<platform::RunningGame> game = platform::RunningGame::assemble(std::move(parts));
  if (!game) return 1;
  platform::Driver& driver = *game->driver();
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
  platform::installThreadWorkPool();
  return runHeadless(o);
}
