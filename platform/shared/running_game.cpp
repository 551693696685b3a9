/*
 * Builds a running game from a platform's GameParts. assemble fills the members one after another,
 * later ones taking references to earlier ones, and returns the game only when it is complete.
 * Teardown relies on the members' order in the header, since they are destroyed in reverse.
 */
#include "platform/shared/running_game.h"

#include <utility>

#include "app/state_report.h"
#include "platform/shared/memory_release.h"

namespace platform {

std::unique_ptr<RunningGame> RunningGame::assemble(GameParts parts) {
  std::unique_ptr<RunningGame> game(new RunningGame());
  installMemoryRelease();
  // Width and height go in by reference and may change, so the session below must read them after
  // this call.
  game->surface_ = parts.makeSurface(game->app_.surfaceAttributes(), parts.width, parts.height);
  if (!game->surface_) return nullptr;
  game->director_ =
      std::make_unique<engine::Director>(parts.noGpu ? engine::makeNullGpuBackend() : engine::makeGlesGpuBackend(),
                                         parts.makeAudio ? parts.makeAudio() : nullptr);
  game->director_->setSafeInsets(parts.insets);
  // Stays null when the platform brings its own host, and the driver is then given no
  // RecordingHost.
  RecordingHost* recording = nullptr;
  if (parts.host) {
    game->host_ = std::move(parts.host);
  } else {
    auto made = std::make_unique<RecordingHost>();
    recording = made.get();
    game->host_ = std::move(made);
  }
  if (parts.driver) {
    game->driver_ = std::make_unique<Driver>(*game->director_, recording, describeSharedGameState);
    if (parts.noGpu) game->driver_->refuseShots();
  }
  game->session_ = std::make_unique<GameSession>(game->app_, *game->director_, parts.width, parts.height, *game->host_);
  return game;
}

RunningGame::~RunningGame() = default;

}  // namespace platform
