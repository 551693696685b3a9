// Starting and stopping the game, the same on every platform: the last step
// of assembling it (platform/shared/running_game.h, after the GameApp, the
// surface in its pixel format, the Director and the host bridge), held for
// as long as the game runs.
#pragma once

#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/scene/director.h"
#include "host/host_bridge.h"

class GameSession {
 public:
  // Sets the view to the frame, opens the store in the writable directory,
  // installs the host bridge and launches the game's first scene (or, when
  // launch_steps::askFor() came first, all of the launch but that scene).
  GameSession(GameApp& app, engine::Director& director, int framePixelWidth, int framePixelHeight,
              host::HostBridge& bridge);
  // Ends the game and removes the host bridge.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

 private:
  engine::Director& director_;
};

// Launching in steps, for a platform whose tasks must stay short (the
// browser): asked for before the session starts, the launch does everything
// (store, picture set, the girl's look, music, design resolution) but build
// the first screen. The platform then preloads that screen's pictures a few
// a frame and shows it; frames before that draw an empty screen. Main thread
// only.
namespace launch_steps {
// Before the session starts (RunningGame::assemble): the next launch waits.
void askFor();
// A launch is waiting for showFirstScreen().
bool waiting();
// The pictures the first screen reads while it is built, on this frame's
// shape (tests/app/launch_steps_test.cpp checks the list against the screen).
const std::vector<std::string>& firstScreenPictures();
// The asset files of those pictures the launch on a frame of `framePixels`
// will read ("2x/main_bg_tall.png"), for a platform that decodes them ahead
// (engine::DecodedAhead) while it makes the GL context.
std::vector<std::string> firstScreenFiles(engine::Size framePixels);
// Reads, decodes and uploads the next of them into the director's picture
// cache (TextureCache::preload); false, doing nothing, once none is left or
// no launch waits.
bool preloadNext();
// Builds and shows the first screen; pictures not preloaded load now. Does
// nothing unless a launch waits.
void showFirstScreen();
}  // namespace launch_steps
