// `salon-window`: the game in a desktop window (started by `salon` without
// --headless). With --driver it also reads driver commands on standard input
// between frames, so a game can be driven and watched at once; `wait` steps
// frames of 1/60 s through the window and `shot` reads the window's frame.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "app/game_session.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/sdl_audio_output.h"
#include "platform/desktop/sdl_window.h"
#include "platform/shared/runner_options.h"
#include "platform/shared/running_game.h"
#include "platform/shared/thread_work_pool.h"

namespace {

// Reads what standard input holds without waiting and runs each whole line;
// the end of input ends the game, as in the headless runner.
class InputLines {
 public:
  InputLines(platform::Driver& driver, platform::SdlWindow& window) : driver_(driver), window_(window) {}
  void poll() {
    while (!done_) {
      pollfd in{0, POLLIN, 0};
      if (::poll(&in, 1, 0) <= 0 || !(in.revents & (POLLIN | POLLHUP))) return;
      char chunk[4096];
      ssize_t n = read(0, chunk, sizeof chunk);
      if (n <= 0) {
        done_ = true;
        window_.quit();
        return;
      }
      buffer_.append(chunk, static_cast<size_t>(n));
      size_t end;
      while (!done_ && (end = buffer_.find('\n')) != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        std::string answer = driver_.execute(line);
        if (!answer.empty()) std::cout << answer << '\n' << std::flush;
        if (driver_.quitRequested()) {
          done_ = true;
          window_.quit();
        }
      }
    }
  }

 private:
  platform::Driver& driver_;
  platform::SdlWindow& window_;
  std::string buffer_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  platform::RunnerOptions o;
  if (std::optional<int> status = platform::readRunnerOptions(argc, argv, o)) return *status;
  if (!platform::hasDisplay()) {
    platform::reportNoDisplay();
    return 1;
  }
  platform::applyRunnerOptions(o);
  platform::installThreadWorkPool();
  // The title's pictures decode while the window and its GL context are made
  // (a window the desktop sizes otherwise takes what matches and frees the rest).
  const platform::DecodingAhead ahead(
      launch_steps::firstScreenFiles({static_cast<float>(o.width), static_cast<float>(o.height)}));
  platform::SdlWindow* window = nullptr;
  platform::GameParts parts;
  parts.width = o.width;
  parts.height = o.height;
  parts.driver = o.driver;
  parts.makeSurface = [&window](const engine::SurfaceAttributes& format, int& width, int& height) {
    std::unique_ptr<platform::SdlWindow> made = platform::SdlWindow::create(width, height, "Beauty Salon", format);
    if (!made) std::fprintf(stderr, "salon: no window could be opened; run without a window with --headless\n");
    window = made.get();
    return std::unique_ptr<platform::Surface>(std::move(made));
  };
  parts.makeAudio = [] { return std::make_unique<platform::SdlAudioOutput>(); };
  // Yes in the exit dialog ends the loop; the runner then returns 0.
  auto desktopHost = std::make_unique<platform::DesktopHost>([&window] { window->quit(); });
  desktopHost->setParentalGate(platform::askGrownUpWithMessageBox);
  parts.host = std::move(desktopHost);
  std::unique_ptr<platform::RunningGame> game = platform::RunningGame::assemble(std::move(parts));
  if (!game) return 1;
  std::unique_ptr<InputLines> input;
  if (platform::Driver* driver = game->driver()) {
    driver->setStepper([&] { window->stepFixed(game->director()); });
    input = std::make_unique<InputLines>(*driver, *window);
    window->setBetweenFrames([&input] { input->poll(); });
  }
  if (o.freezeAfter >= 0) window->freezeAfter(o.freezeAfter);
  window->run(game->director());
  return 0;
}
