#include "app/game_session.h"

#include "app/game_state.h"
#include "engine/core/file_system.h"

namespace {

// The launch that waits for its first screen: at most one session at a time.
struct WaitingLaunch {
  bool asked = false;
  GameApp* app = nullptr;
  engine::Director* director = nullptr;
  size_t next = 0;  // of firstScreenPictures()
};
WaitingLaunch waitingLaunch;

}  // namespace

GameSession::GameSession(GameApp& app, engine::Director& director, int framePixelWidth, int framePixelHeight,
                         host::HostBridge& bridge)
    : director_(director) {
  director.setView(framePixelWidth, framePixelHeight, "Beauty Salon");
  director.store().open(engine::files().writableDir() + "/UserDefault.kv");
  host::setHostBridge(&bridge);
  const bool waits = waitingLaunch.asked;
  waitingLaunch = {};
  app.setFirstScreenWaits(waits);
  if (waits) waitingLaunch = {false, &app, &director, 0};
  director.launch(app);
}

GameSession::~GameSession() {
  if (waitingLaunch.director == &director_) waitingLaunch = {};
  host::setHostBridge(nullptr);
}

namespace launch_steps {

void askFor() { waitingLaunch.asked = true; }

bool waiting() { return waitingLaunch.app != nullptr; }

const std::vector<std::string>& firstScreenPictures() {
  // The backdrop first: the largest, and the one a tall frame swaps.
  static const std::vector<std::string> shortFrame = {"main_bg.png", "title.png", "play.png", "more.png",
                                                      "glenvary_girl.png"};
  static const std::vector<std::string> tallFrame = {"main_bg_tall.png", "title.png", "play.png", "more.png",
                                                     "glenvary_girl.png"};
  return isIphone5 ? tallFrame : shortFrame;
}

bool preloadNext() {
  if (!waiting()) return false;
  const std::vector<std::string>& pictures = firstScreenPictures();
  if (waitingLaunch.next >= pictures.size()) return false;
  waitingLaunch.director->textures().preload(pictures[waitingLaunch.next++]);
  return true;
}

void showFirstScreen() {
  if (!waiting()) return;
  GameApp* app = waitingLaunch.app;
  waitingLaunch = {};
  app->showFirstScreen();
}

}  // namespace launch_steps
