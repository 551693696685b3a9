// The game's application object: surface format, frame rate, screen class,
// background music, design resolution and the first scene.
#pragma once

#include "engine/core/geometry.h"
#include "host/host_application.h"

class GameApp : public host::HostApplication {
 public:
  GameApp();
  ~GameApp() override;
  engine::SurfaceAttributes surfaceAttributes() override;
  bool didFinishLaunching() override;
  void didEnterBackground() override;
  void willEnterForeground() override;

  // Whether the launch leaves the first screen to showFirstScreen() (see
  // launch_steps in app/game_session.h); set before the launch.
  void setFirstScreenWaits(bool waits) { firstScreenWaits_ = waits; }
  // Builds the first screen and shows it, its pictures decoded together first.
  void showFirstScreen();

 private:
  bool firstScreenWaits_ = false;
  // Music the game itself had paused (under the finale's jingle) stays paused
  // on return; only what going away paused comes back.
  bool musicPausedByLeaving_ = false;
};

// Screen class of a frame: short side over long side, in single precision,
// compared as a double with 0.7 (tall when not greater).
bool isTallFrame(float width, float height);

// The picture set a frame asks for: the runner's choice, else the set for
// the design area's scale on the frame, at most 2x on tall frames.
int wantedPictureSet(engine::Size frame, bool tall);
