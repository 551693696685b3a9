// The order every runner assembles the game in, written once. A platform's
// `main` applies its options (seed, asset root, writable directory), fills a
// GameParts and calls RunningGame::assemble, which then
//  1. makes the game's application object, which names the pixel format;
//  2. has the platform make its surface and GL context in that format;
//  3. makes the Director over the GLES backend and the platform's sound;
//  4. takes the platform's host bridge (or a recording one);
//  5. starts the driver when asked, before the game, so what the launch
//     logs (a damaged store, a missing picture) reaches `events`;
//  6. starts the game session: view, store, host bridge, first scene.
// The platform then runs its loop. Teardown is the reverse: the session
// ends, the driver stops listening, the host bridge goes, the director frees
// its GL objects while the surface still exists, and the surface goes last
// but the application object.
#pragma once

#include <functional>
#include <memory>

#include "app/game_app.h"
#include "app/game_session.h"
#include "engine/audio/audio_output.h"
#include "engine/scene/director.h"
#include "host/host_bridge.h"
#include "platform/shared/driver.h"
#include "platform/shared/recording_host.h"
#include "platform/shared/surface.h"

namespace platform {

struct GameParts {
  // The frame in pixels; makeSurface may change it to what the surface got.
  int width = 0, height = 0;
  // Makes the surface in `format` and its context current; null when none
  // can be had (assemble then gives up, after the platform said why).
  std::function<std::unique_ptr<Surface>(const engine::SurfaceAttributes& format, int& width, int& height)> makeSurface;
  // Made once the surface exists; none: no sound.
  std::function<std::unique_ptr<engine::AudioOutput>()> makeAudio;
  // Answers the game's host requests; none: a RecordingHost, whose exit
  // dialogs the driver answers.
  std::unique_ptr<host::HostBridge> host;
  bool driver = false;
  // Runs the game on a backend that draws nothing (no GL objects, pixels
  // read back black), for checks that need only the scene graph; the
  // driver's shot then refuses.
  bool noGpu = false;
  // The frame's safe-area insets when the game starts, so the first screen
  // keeps clear of them too (the platform reports later changes itself).
  engine::Insets insets;
};

class RunningGame {
 public:
  // Null when the platform could make no surface.
  static std::unique_ptr<RunningGame> assemble(GameParts parts);
  ~RunningGame();
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  engine::Director& director() { return *director_; }
  // Null unless GameParts::driver was set.
  Driver* driver() { return driver_.get(); }

 private:
  RunningGame() = default;

  GameApp app_;
  std::unique_ptr<Surface> surface_;
  std::unique_ptr<engine::Director> director_;
  std::unique_ptr<host::HostBridge> host_;
  std::unique_ptr<Driver> driver_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace platform
