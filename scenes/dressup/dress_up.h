// The dress-up activity: the girl, wearing the make-up chosen earlier, is
// dressed from strips of thumbnails. Category thumbnails on the left zoom the
// girl to the part they dress and slide their strip in on the right; a tap on
// an item puts it on, stores it in the shared look and celebrates it with a
// burst. The girl is rebuilt from the shared look selections on every visit.
// On tall frames the room is the tall dressing room: the girl stands on its
// rug, grown to its length, and the panels grow and hang below the top buttons.
//
// The idle hint points at what is useful next: the top item in sight of the
// shown strip while that category has nothing chosen yet, then the next
// category without a choice, and the leave button once the look has a dress
// and two more things. The leave button (acting when the finger lifts on it)
// starts the show-off finale (dress_up_finale.cpp): the controls slide away,
// the room dims to a lit stage, she poses under camera flashes, and a big
// flash freezes her in a white photo frame with keep and done buttons. A
// second tap on the leave button during the show, or the back key, leaves at once.
//
// Every node is owned by the scene graph; the members are plain references.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "scenes/activity/activity.h"

namespace engine {
class ScrollView;
}
class IdleHint;

class DressUP : public Activity {
 public:
  // Categories, numbered as the thumbnails, strips and button tags are.
  static constexpr int kCategories = 7;
  enum Category { Hair = 1, Necklace, Dress, Earrings, HandItem, Bindi, Tika };
  // The category thumbnails a tap can reach (bindi's lies off-screen, tika has none).
  static constexpr int kReachableCategories = 5;

  DressUP() : Activity(3) {}
  static DressUP* create() { return createScreen<DressUP>(); }
  static engine::Scene* createScene() { return wrapScreen<DressUP>(); }
  bool onTouchBegan(engine::Touch& touch, engine::Event& event) override;
  void onTouchMoved(engine::Touch& touch, engine::Event& event) override;
  void onTouchEnded(engine::Touch& touch, engine::Event& event) override;
  const char* typeName() const override { return "DressUP"; }
  void describeState(engine::JsonWriter& out) const override;
  // Back leaves at once, the finale too.
  void onKeyReleased(engine::KeyCode code, engine::Event& event) override;

  // Touch-event handler of every item button; acts when the finger is lifted on it.
  void buttonPressed(engine::Button* sender, engine::TouchEventType type);

  engine::Sprite* background = nullptr;
  engine::Sprite* toolPanel = nullptr;
  engine::Layer* characterLayer = nullptr;
  // The girl and her look, from the back of the stack to the front.
  engine::Sprite* eyeWhiteSprite = nullptr;
  engine::Sprite* eyeballSprite = nullptr;
  engine::Sprite* character = nullptr;
  engine::Sprite* handItemSprite = nullptr;
  engine::Sprite* dressSprite = nullptr;
  engine::Sprite* necklaceSprite = nullptr;
  engine::Sprite* eyeShadowSprite = nullptr;
  engine::Sprite* eyelashSprite = nullptr;
  engine::Sprite* hairSprite = nullptr;
  engine::Sprite* earringSprite = nullptr;
  engine::Sprite* bindiSprite = nullptr;
  engine::Sprite* tikaSprite = nullptr;
  engine::Sprite* lipsSprite = nullptr;
  engine::Sprite* blushSprite = nullptr;
  engine::Sprite* sidePanel = nullptr;
  engine::Sprite* nextButton = nullptr;
  engine::Sprite* arrowNext = nullptr;
  engine::Sprite* arrowPrev = nullptr;

  std::vector<std::string> categoryThumbFiles;
  // Indexed 1..7 like the categories; element 0 is unused and element 7 is never built.
  std::array<engine::Sprite*, kCategories + 1> categoryThumb{};
  std::array<engine::ScrollView*, kCategories + 1> itemStrips{};
  IdleHint* idleHint = nullptr;

  // The finale's stage and photo, built hidden (dress_up_finale.cpp).
  enum class Finale { None, Show, Photo };
  Finale finale = Finale::None;
  engine::Sprite* finaleDim = nullptr;
  engine::Sprite* finaleSpotlight = nullptr;
  engine::Sprite* finalePhoto = nullptr;
  engine::Sprite* finaleFlash = nullptr;
  engine::Sprite* finaleKeep = nullptr;
  engine::Sprite* finaleDone = nullptr;

 private:
  // Keeps the hint on what is useful now, as strips scroll and slide.
  void frameUpdate(float dt) override;
  bool build() override;
  TallScreenRow tallScreen() override;
  std::vector<engine::Node*> leftOutOfShare() override;
  bool buildStrips();
  void chooseCategory(int category);
  void addBurst(engine::Node* parent, engine::Vec2 position, int z);
  void pointHint();
  engine::Node* nextUseful();
  engine::Node* topItemInSight(int category);
  bool lookComplete() const;
  void finish();
  void leave();
  // The control a finger came down on; it acts if the finger lifts on it too.
  engine::Sprite* pressedControl(engine::Vec2 point) const;
  void press(engine::Sprite* control);

  void holdThumbnails(int strip, bool shown);

  // The finale (dress_up_finale.cpp).
  bool buildFinale();
  // The stage pieces' pictures: big, and shown only in the finale.
  void loadLater() override { loadStage(); }
  void loadStage();
  // She poses standing whole: at `standAt`, `standScale` times, as the whole-girl zoom puts her.
  void startFinale(engine::Vec2 standAt, float standScale);
  engine::Vec2 girlPointAt(engine::Vec2 at, float scale, float y);
  void cameraFlash(int shot);
  void takePhoto();
  void stopFinale();
  // The background music waits while the show's jingle plays, if it was playing.
  void musicBack();

  engine::Vec2 stripOnScreen{};  // where the chosen strip comes to rest, in the side panel
  int shownStrip = 0;
  // The categories given something on this visit, indexed like the strips.
  std::array<bool, kCategories + 1> dressed{};
  bool ending = false;
  engine::Vec2 finaleStand{};
  float finaleScale = 1;
  bool finaleMusicPaused = false;
  // The gear and the camera, off the stage while she is on it.
  std::vector<engine::Node*> finaleHidden;
  engine::Sprite* pressed = nullptr;  // the control under the finger since it came down
};
