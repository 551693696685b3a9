#include "app/game_app.h"

#include "app/fit_scale.h"
#include "app/game_session.h"
#include "app/game_state.h"
#include "app/navigation.h"
#include "app/screen_shape.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/picture_set.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"

using engine::Director;

GameApp::GameApp() { engine::logLine("main", "beauty salon: application object created"); }
GameApp::~GameApp() = default;

engine::SurfaceAttributes GameApp::surfaceAttributes() { return engine::SurfaceAttributes{8, 8, 8, 8, 24, 8}; }

bool isTallFrame(float width, float height) {
  float ratio = width > height ? height / width : width / height;
  return static_cast<double>(ratio) <= 0.7;
}

int wantedPictureSet(engine::Size frame, bool tall) {
  const int asked = engine::files().requestedPictureSet();
  if (asked) return asked;
  return engine::pictureSetForScale(engine::uniformDesignScale(frame, {768, 1024}),
                                    tall ? 2 : engine::kLargestPictureSet);
}

namespace {

// Pictures as sharp as the frame shows them: the set for the design area's
// scale on the frame, at most 2x on tall frames (whose backdrops at 3x would
// pass the largest picture a device takes), unless the runner asked for one.
// The choice is logged on every platform alike, so their driver sessions match.
void choosePictureSet(Director& director, engine::Size frame) {
  const float scale = engine::uniformDesignScale(frame, {768, 1024});
  const int asked = engine::files().requestedPictureSet();
  const int wanted = wantedPictureSet(frame, isIphone5);
  const int set = director.usePictureSet(wanted);
  if (set < wanted)
    engine::logLine("pictures", "the %dx set for a frame at %.2fx (the assets have no %dx set)", set, scale, wanted);
  else if (asked)
    engine::logLine("pictures", "the %dx set, as asked, for a frame at %.2fx", set, scale);
  else
    engine::logLine("pictures", "the %dx set for a frame at %.2fx", set, scale);
}

}  // namespace

bool GameApp::didFinishLaunching() {
  Director* director = Director::current();
  if (!director->hasView()) director->createView("Beauty Salon");
  director->setAnimationInterval(1.0f / 60.0f);

  engine::Size frame = director->frameSize();
  isIphone5 = isTallFrame(frame.width, frame.height);
  if (isIphone5) Isiphone5POS = 168;
  measureScreenShape(frame);
  choosePictureSet(*director, frame);

  // The switches a player set last time hold from the title screen on.
  loadSoundSwitches(director->store());
  // So is the girl they picked, in every picture of her.
  loadLookChoice(director->store());
  applyLookChoice(director->textures(), skinTone, hairTexture);
  director->audio().playBackgroundMusic("glenvary1.m4a", true);
  director->audio().setBackgroundMusicVolume(isMusicOnOff ? 0.0f : 0.3f);
  if (isSoundOnOff) director->audio().setEffectsVolume(0.0f);  // effects start at full volume

  director->setDesignResolution(designSizeFor(frame));

  if (!firstScreenWaits_) showFirstScreen();
  return true;
}

void GameApp::showFirstScreen() {
  Director* director = Director::current();
  // Together first, on as many threads as the platform gives, rather than
  // one by one as the screen asks for them.
  director->textures().preloadAll(launch_steps::firstScreenPictures());
  director->runWithScene(buildFirstScene());
  engine::decodedAhead().forget();  // a guess the screen did not take
}

void GameApp::didEnterBackground() {
  Director* director = Director::current();
  director->stopAnimation();
  musicPausedByLeaving_ = !director->audio().isMusicPaused();
  if (musicPausedByLeaving_) director->audio().pauseBackgroundMusic();
  director->audio().pauseAllEffects();
}

void GameApp::willEnterForeground() {
  Director* director = Director::current();
  director->startAnimation();
  if (musicPausedByLeaving_) director->audio().resumeBackgroundMusic();
  musicPausedByLeaving_ = false;
  director->audio().resumeAllEffects();
}
