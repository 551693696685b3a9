/*
 * Carries a launch through in one go or in steps, using one file-wide record. askFor() raises a
 * flag there, the next GameSession consumes it and stores its app and director, preloadNext()
 * advances an index through the picture list, and showFirstScreen() ends the wait. A request made
 * after the session is constructed does not hold that launch.
 */
#include "app/game_session.h"

#include <algorithm>

#include "app/game_state.h"
#include "engine/core/file_system.h"
#include "engine/render/picture_set.h"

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
  // Read before the reset below, so one request holds one launch and a later session must be asked
  // for again.
  const bool waits = waitingLaunch.asked;
  waitingLaunch = {};
  app.setFirstScreenWaits(waits);
  if (waits) waitingLaunch = {false, &app, &director, 0};
  director.launch(app);
}

GameSession::~GameSession() {
  // A bare request for the next launch still has a null director, so it survives this session's
  // end.
  if (waitingLaunch.director == &director_) waitingLaunch = {};
  host::setHostBridge(nullptr);
}

namespace launch_steps {

void askFor() { waitingLaunch.asked = true; }

bool waiting() { return waitingLaunch.app != nullptr; }

namespace {

const std::vector<std::string>& picturesOnFrame(bool tall) {
  // The backdrop first: the largest, and the one a tall frame swaps.
  static const std::vector<std::string> shortFrame = {"main_bg.png", "title.png", "play.png", "more.png",
                                                      "glenvary_girl.png"};
  static const std::vector<std::string> tallFrame = {"main_bg_tall.png", "title.png", "play.png", "more.png",
                                                     "glenvary_girl.png"};
  return tall ? tallFrame : shortFrame;
}

}  // namespace

const std::vector<std::string>& firstScreenPictures() { return picturesOnFrame(isIphone5); }

std::vector<std::string> firstScreenFiles(engine::Size framePixels) {
  // Worked out from the argument because isIphone5 is not set until the launch runs.
  const bool tall = isTallFrame(framePixels.width, framePixels.height);
  // As the director takes it: no sharper than the assets hold.
  int set = std::clamp(wantedPictureSet(framePixels, tall), 1, engine::kLargestPictureSet);
  while (set > 1 && !engine::files().hasPictureSet(set)) --set;
  std::vector<std::string> found;
  // Pictures the chosen set lacks are left out, so the result can be shorter than the list.
  for (const std::string& name : picturesOnFrame(tall))
    if (set > 1 ? engine::files().hasSetCopy(set, name) : engine::files().containsAsset(name))
      found.push_back(engine::FileSystem::setCopyName(set, name));
  return found;
}

bool preloadNext() {
  if (!waiting()) return false;
  const std::vector<std::string>& pictures = firstScreenPictures();
  if (waitingLaunch.next >= pictures.size()) return false;
  // The index moves on whatever preload() achieves, so a picture is not tried twice.
  waitingLaunch.director->textures().preload(pictures[waitingLaunch.next++]);
  return true;
}

void showFirstScreen() {
  if (!waiting()) return;
  // Copied out first, since the reset clears the pointer; a second call then does nothing.
  GameApp* app = waitingLaunch.app;
  waitingLaunch = {};
  app->showFirstScreen();
}

}  // namespace launch_steps
