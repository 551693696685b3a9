// The frame of every activity (spa, make-up, dress-up): it names the
// activity in Currant_Level, adds the settings panel at z 100, builds the
// activity's own content, squashes the screen on tall phones, and leads back
// to the selection on the back key. A build that cannot make a node it keeps
// fails, so the activity is never shown half made.
//
// An activity derives from Activity, passes its level to the constructor
// and writes only what is its own: build(), its tall-screen row and, when it
// needs one, start(). Main thread only, like every screen.
#pragma once

#include <cstdint>
#include <vector>

#include "app/screen.h"
#include "scenes/activity/tall_screen.h"

namespace engine {
struct Image;
}
class LookCamera;
class SettingPanel;

class Activity : public ScreenLayer {
 public:
  bool init() final;
  // Back leads to the selection; other keys are ignored.
  void onKeyReleased(engine::KeyCode code, engine::Event& event) override;

  // Added at z 100, so its menu is asked about a touch before the activity is.
  SettingPanel* settingPanel = nullptr;
  // The camera button's layer, at z 101; left out of every picture.
  LookCamera* lookCamera = nullptr;

  // Draws the activity as the screen shows it, without the settings panel,
  // the camera and the controls of leftOutOfShare(), keeps the picture among
  // the gallery's looks and then asks the host to put it in the photo album;
  // false, with a log line, when it could not be kept. A kept picture is
  // also copied into `keptCopy` when one is given.
  bool keepLook(engine::Image* keptCopy = nullptr);

 protected:
  // `level` goes into Currant_Level when the activity is built: 1 spa, 2
  // make-up, 3 dress-up (the settings panel's share capture reads it).
  explicit Activity(int8_t level) : level_(level) {}

  // Builds the activity's own content, over the settings panel's z; false
  // when something it keeps could not be made.
  virtual bool build() = 0;
  // What the activity moves or grows on a tall screen besides the squash.
  virtual TallScreenRow tallScreen() { return {}; }
  // Runs after the squash, before the listeners are registered.
  virtual void start() {}
  // Controls besides the side panel and strips that the shared picture
  // leaves out (arrows, tool panels, next buttons); the girl and her look stay.
  virtual std::vector<engine::Node*> leftOutOfShare() { return {}; }

  // Writes "settingPanel": { the panel's own state } and the camera's "keptLooks".
  void describeSettingPanel(engine::JsonWriter& out) const;

 private:
  int8_t level_;
};
