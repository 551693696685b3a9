// Starting and stopping the game, the same on every platform: the last step
// of assembling it (platform/shared/running_game.h, after the GameApp, the
// surface in its pixel format, the Director and the host bridge), held for
// as long as the game runs.
#pragma once

#include "app/game_app.h"
#include "engine/scene/director.h"
#include "host/host_bridge.h"

class GameSession {
 public:
  // Sets the view to the frame, opens the store in the writable directory,
  // installs the host bridge and launches the game's first scene.
  GameSession(GameApp& app, engine::Director& director, int framePixelWidth, int framePixelHeight,
              host::HostBridge& bridge);
  // Ends the game and removes the host bridge.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;
};
