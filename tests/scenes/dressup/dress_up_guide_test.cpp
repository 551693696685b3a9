// The dress-up's hints and ending, run in-process on the null backend with
// fingers on the frame: what the idle hint points at as the look grows, that
// a wiggling card or item still takes its tap, and that the leave button
// celebrates and shows the girl off without holding the child back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_state.h"
#include "app/navigation.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/events.h"
#include "engine/core/file_system.h"
#include "engine/core/memory_release.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "scenes/activity/guide.h"
#include "scenes/activity/item_strip.h"
#include "scenes/activity/look_camera.h"
#include "scenes/dressup/dress_up.h"
#include "scenes/menus/setting_panel.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/json_value.h"
#include "tests/support/log_capture.h"

using engine::Node;
using engine::Sprite;

namespace {

constexpr float kStep = 1 / 60.0f;

class DressUpGuide : public ::testing::Test {
 protected:
  DressUpGuide() {
    engine::files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
    open();
  }
  // A fresh dress-up, running from the next frame on.
  void open() {
    dress = nullptr;
    engine::Scene* scene = DressUP::createScene();
    if (!scene) return;
    dress = dynamic_cast<DressUP*>(scene->children().front());
    engine.director.runWithScene(scene);
    frames(kStep);
  }
  ~DressUpGuide() override { resetSharedGameState(); }

  void frames(float seconds) {
    for (float t = 0; t < seconds; t += kStep) engine.director.frame(kStep);
  }
  // A finger down and up on the middle of the node as it is on screen now.
  void tap(const Node* node) {
    const engine::Rect box = node->worldBox();
    const engine::Vec2 at{(box.minX() + box.maxX()) / 2, 1024 - (box.minY() + box.maxY()) / 2};
    engine.director.touchDown(0, at);
    engine.director.touchUp(0, at);
  }
  Node* item(int tag) { return dress->findByName("itemButton[" + std::to_string(tag) + "]"); }
  std::string target() const { return dress->idleHint->target() ? dress->idleHint->target()->name() : ""; }
  // The type of the screen the running scene shows.
  std::string screen() const {
    const engine::Scene* scene = engine.director.runningScene();
    return scene && !scene->children().empty() ? scene->children().front()->typeName() : "";
  }

  testing_support::NullEngine engine;
  DressUP* dress = nullptr;
};

}  // namespace

TEST_F(DressUpGuide, TheHintLeadsFromTheShownStripThroughTheCategoriesToTheLeaveButton) {
  ASSERT_NE(dress, nullptr);
  ASSERT_NE(dress->idleHint, nullptr);
  const float stripShownX = dress->itemStrips[DressUP::Dress]->positionX();
  // The dress strip is on screen from the start: its top item in sight.
  EXPECT_EQ(target(), "itemButton[308]");
  frames(3.5f);
  EXPECT_FALSE(dress->idleHint->showing());
  frames(1);
  ASSERT_TRUE(dress->idleHint->showing());
  EXPECT_NE(item(308)->rotation(), 0) << "the hinted dress wiggles";

  // A tap on a card (its strip comes in and its top item beckons once) or
  // on an item (it goes on), and what the hint points at afterwards. What
  // wiggles when it is tapped still does its work.
  struct Step {
    const char* what;
    int card;  // 0: an item
    int itemTag;
    engine::Sprite* DressUP::*look;
    const char* file;
    const char* next;
    bool hintedFirst;  // the idle hint shows on it when it is tapped
    bool leaveBeckons = false;
  };
  const Step steps[] = {
      {"the hinted dress", 0, 308, &DressUP::dressSprite, "dress_8.png", "categoryThumb[1]", true},
      {"the hinted hair card", 1, 0, nullptr, "", "itemButton[110]", true},
      {"a hair style", 0, 110, &DressUP::hairSprite, "dressup_hair_10.png", "categoryThumb[2]", false},
      {"the necklace card", 2, 0, nullptr, "", "itemButton[210]", false},
      {"a necklace: the look is complete", 0, 209, &DressUP::necklaceSprite, "dressup_nacklece_9.png", "nextButton",
       false, true},
      {"the earring card: its items come first again", 4, 0, nullptr, "", "itemButton[410]", false},
      {"earrings", 0, 410, &DressUP::earringSprite, "dressup_earring_10.png", "nextButton", false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Node* touched = s.card ? static_cast<Node*>(dress->categoryThumb[s.card]) : item(s.itemTag);
    ASSERT_NE(touched, nullptr);
    if (s.hintedFirst) {
      frames(4.5f);
      ASSERT_TRUE(dress->idleHint->showing());
      ASSERT_EQ(dress->idleHint->target(), touched);
    }
    tap(touched);
    if (s.look) {
      EXPECT_EQ((dress->*s.look)->pictureName(), s.file) << "on at once";
    }
    frames(0.45f);
    if (s.card) {
      EXPECT_FLOAT_EQ(dress->itemStrips[s.card]->positionX(), stripShownX) << "the card was taken";
      EXPECT_TRUE(dress->idleHint->showing()) << "the top item beckons as its strip arrives";
    }
    EXPECT_EQ(dress->nextButton->rotation() != 0, s.leaveBeckons)
        << "the leave button beckons once, when the look completes";
    EXPECT_EQ(target(), s.next);
  }

  // Scrolling the shown strip of an unfinished category moves the hint along.
  tap(dress->categoryThumb[DressUP::HandItem]);
  frames(0.45f);
  EXPECT_EQ(target(), "itemButton[505]");
  dress->itemStrips[DressUP::HandItem]->scrollToBottom();
  frames(kStep);
  // The strip's far end holds items 1 to 3 wholly; item 4 is half out of sight.
  EXPECT_EQ(target(), "itemButton[503]") << "the top item of those left in sight";
}

// The leave button acts when the finger lifts on it: a touch-down alone or a
// finger that slides off leaves it be.
TEST_F(DressUpGuide, TheLeaveButtonActsOnlyWhenTheFingerLiftsOnIt) {
  ASSERT_NE(dress, nullptr);
  const engine::Rect box = dress->nextButton->worldBox();
  const engine::Vec2 on{box.midX(), 1024 - box.midY()}, off{384, 512};
  engine.director.touchDown(0, on);
  frames(0.5f);
  EXPECT_EQ(dress->finale, DressUP::Finale::None) << "a touch-down alone";
  engine.director.touchMove(0, off);
  engine.director.touchUp(0, off);
  frames(kStep);
  EXPECT_EQ(dress->finale, DressUP::Finale::None) << "slid off before lifting";
  // A lift just outside the picture is still on the fingertip-sized target.
  engine.director.touchDown(0, on);
  engine.director.touchUp(0, {on.x - box.size.width / 2 - 1, on.y});
  EXPECT_EQ(dress->finale, DressUP::Finale::Show);
}

// The leave tap starts the show; the big flash freezes her in the photo frame
// with the keep and done buttons; keep keeps the look, done leads on.
TEST_F(DressUpGuide, TheFinaleShowsTheLookOffThenFreezesHerInThePhotoFrame) {
  ASSERT_NE(dress, nullptr);
  engine.director.audio().playBackgroundMusic("glenvary1.m4a", true);
  tap(dress->categoryThumb[DressUP::Hair]);
  frames(0.5f);
  const float shownStripX = dress->itemStrips[DressUP::Hair]->positionX();
  tap(dress->nextButton);
  EXPECT_EQ(dress->finale, DressUP::Finale::Show);
  EXPECT_EQ(target(), "") << "no hint during the show";
  frames(1.5f);
  EXPECT_GT(dress->itemStrips[DressUP::Hair]->positionX(), shownStripX + 300) << "the strip has gone";
  EXPECT_TRUE(dress->finaleSpotlight->visible());
  EXPECT_GT(dress->finaleDim->opacity(), 150);
  EXPECT_TRUE(engine.director.audio().isMusicPaused()) << "the music waits for the show's jingle";
  // Going away mid-show and coming back keeps the music waiting.
  GameApp app;
  app.didEnterBackground();
  app.willEnterForeground();
  EXPECT_TRUE(engine.director.audio().isMusicPaused()) << "coming back brings no music over the jingle";
  // Taps on the stage change nothing: the cards have gone with the strips.
  tap(dress->characterLayer);
  tap(dress->categoryThumb[DressUP::Dress]);
  EXPECT_FALSE(dress->finaleKeep->visible());
  frames(1);
  EXPECT_GT(dress->itemStrips[DressUP::Dress]->positionX(), shownStripX + 300) << "no strip comes back";
  frames(2.5f);
  ASSERT_EQ(screen(), "DressUP");
  EXPECT_EQ(dress->finale, DressUP::Finale::Show) << "she is still on stage after five seconds";
  frames(1.5f);
  ASSERT_EQ(dress->finale, DressUP::Finale::Photo);
  frames(1);

  // The frame holds her whole: from the top of her hair to her soles.
  const engine::Rect frame = dress->finalePhoto->worldBox(), girl = dress->character->worldBox();
  EXPECT_LT(frame.minX(), girl.minX());
  EXPECT_GT(frame.maxX(), girl.maxX());
  const engine::Rect hair = dress->hairSprite->worldBox(), dressBox = dress->dressSprite->worldBox();
  EXPECT_LT(frame.minY(), dressBox.minY());
  EXPECT_GT(frame.maxY(), hair.maxY());
  for (const Node* button : {dress->finaleKeep, dress->finaleDone}) {
    EXPECT_TRUE(button->visible());
    EXPECT_TRUE(frame.contains({button->worldBox().midX(), button->worldBox().midY()})) << button->name();
  }
  EXPECT_FALSE(dress->nextButton->visible());
  EXPECT_FALSE(dress->settingPanel->visible()) << "done is the way out of the photo";
  EXPECT_FALSE(dress->lookCamera->visible()) << "the heart keeps the photo";
  EXPECT_FALSE(engine.director.audio().isMusicPaused()) << "the music is back once the jingle has ended";

  testing_support::LogCapture gallery("gallery");
  tap(dress->finaleKeep);
  EXPECT_FALSE(gallery.lines.empty()) << "the keep button asks the gallery to keep the look";
  const size_t asked = gallery.lines.size();
  frames(0.5f);
  EXPECT_FALSE(dress->finaleKeep->visible()) << "one picture of a look";
  tap(dress->finaleKeep);
  EXPECT_EQ(gallery.lines.size(), asked) << "a hidden keep button keeps nothing more";
  EXPECT_EQ(screen(), "DressUP");
  tap(dress->finaleDone);
  frames(kStep);
  EXPECT_EQ(screen(), "LevelScreen");
}

// The show has a clean stage: the gear and the camera go (a tap where the
// gear was opens nothing) and the jingle plays while the music waits. A
// second tap on the leave button or the back key leaves at once and stops
// the show: its jingle stops, the music comes back, nothing runs on after.
TEST_F(DressUpGuide, ASecondTapOrTheBackKeyLeavesTheShowCleanly) {
  engine::AudioEngine& audio = engine.director.audio();
  audio.playBackgroundMusic("glenvary1.m4a", true);
  std::vector<std::string> sounds;
  engine::setEventObserver([&sounds](const std::string& json) {
    const testing_support::Json e = testing_support::Json::parse(json);
    if (e["type"].str() == "sound") sounds.push_back(e["op"].str() + " " + e["file"].str());
  });
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "the back key" : "a second tap");
    open();
    ASSERT_NE(dress, nullptr);
    SettingPanel* panel = dress->settingPanel;
    const Node* gear = panel->settingsItem;
    tap(dress->nextButton);
    frames(2);
    ASSERT_EQ(dress->finale, DressUP::Finale::Show);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "play finale_show.mp3"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "play camera_shutter.mp3"), 1) << "one flash by 2 s";
    EXPECT_TRUE(audio.isMusicPaused());
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(dress->lookCamera->visible());
    tap(gear);
    frames(0.5f);
    EXPECT_EQ(panel->isMenuOpen, 0) << "the hidden gear takes no touch";
    EXPECT_EQ(dress->finale, DressUP::Finale::Show);

    sounds.clear();
    // A tap leaves as the finger lifts and the scene goes with it: hold on
    // to her layer to look at it afterwards.
    Node* girl = dress->characterLayer;
    girl->retain();
    if (backKey)
      engine.director.keyReleased(engine::KeyCode::Back);
    else
      tap(dress->nextButton);
    EXPECT_EQ(girl->runningActionCount(), 0);
    girl->release();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "stopAll "), sounds.end()) << "the jingle stops";
    EXPECT_FALSE(audio.isMusicPaused());
    frames(kStep);
    EXPECT_EQ(screen(), "LevelScreen");
    sounds.clear();
  }
  engine::setEventObserver({});
}

// The none tile is the first tile of each strip, wholly in sight above every
// item as the strip comes in, and takes the category's item off again: she
// shows nothing there (her own hair for the hair) and the look forgets it.
TEST_F(DressUpGuide, TheNoneTileTakesTheItemOffAgain) {
  ASSERT_NE(dress, nullptr);
  struct Case {
    int category;
    const int32_t* selection;  // null: the hand item, kept in its picture only
    int32_t none;
    Sprite* DressUP::*look;
    const char* file;
  };
  const Case cases[] = {
      {DressUP::Dress, &dress1, 11, &DressUP::dressSprite, "dress_11.png"},
      {DressUP::Hair, &hair, 2, &DressUP::hairSprite, "dressup_hair_2.png"},
      {DressUP::Necklace, &nackless1, 11, &DressUP::necklaceSprite, "dressup_nacklece_11.png"},
      {DressUP::Earrings, &earring1, 11, &DressUP::earringSprite, "dressup_earring_11.png"},
      {DressUP::HandItem, nullptr, 11, &DressUP::handItemSprite, "hand_item_11.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.category != DressUP::Dress) tap(dress->categoryThumb[c.category]);
    frames(0.6f);
    engine::ScrollView* strip = dress->itemStrips[c.category];
    Node* none = item(100 * c.category);
    ASSERT_NE(none, nullptr);
    const engine::Rect view = strip->worldBox(), noneBox = none->worldBox();
    EXPECT_TRUE(view.contains({noneBox.minX(), noneBox.minY()}) && view.contains({noneBox.maxX(), noneBox.maxY()}))
        << "in sight as the strip opens";
    for (const Node* other : strip->innerContainer()->children())
      if (other != none && other->name().rfind("itemButton", 0) == 0) {
        EXPECT_GT(noneBox.midY(), other->worldBox().midY()) << other->name();
      }
    strip->scrollToBottom();  // item 1
    tap(item(100 * c.category + 1));
    if (c.selection) {
      EXPECT_EQ(*c.selection, 1);
    }
    strip->scrollToTop();
    tap(none);
    if (c.selection) {
      EXPECT_EQ(*c.selection, c.none);
    }
    EXPECT_EQ((dress->*c.look)->pictureName(), c.file);
  }
}

// The stage's big pictures do not come with the build, made while the
// make-up scene is still alive: they load a moment later, or with a leave tap
// made before that, and the show places them by their size.
TEST_F(DressUpGuide, TheStagePicturesLoadOnceTheSceneHasSettledOrWhenTheShowStarts) {
  ASSERT_NE(dress, nullptr);
  auto stage = [this] {
    return std::vector<Sprite*>{dress->finaleDim,  dress->finaleSpotlight, dress->finalePhoto,
                                dress->finaleKeep, dress->finaleDone,      dress->finaleFlash};
  };
  for (Sprite* piece : stage()) EXPECT_EQ(piece->texture(), nullptr) << piece->name() << " at the first frame";
  EXPECT_EQ(engine.director.textures().find("finale_spotlight.png"), nullptr);
  frames(0.1f);
  for (Sprite* piece : stage()) EXPECT_NE(piece->texture(), nullptr) << piece->name() << " once settled";

  open();
  ASSERT_NE(dress, nullptr);
  ASSERT_EQ(dress->finaleSpotlight->texture(), nullptr);
  tap(dress->nextButton);
  ASSERT_EQ(dress->finale, DressUP::Finale::Show);
  for (Sprite* piece : stage()) EXPECT_NE(piece->texture(), nullptr) << piece->name() << " at the leave tap";
  EXPECT_GT(dress->finaleSpotlight->scaleX(), 0.1f);
  EXPECT_LT(dress->finaleSpotlight->scaleX(), 10.0f);
}

// A screen that comes on gives freed memory back once, after the director
// has let go of the pictures only the previous screen showed.
TEST_F(DressUpGuide, TheNextScreenGivesMemoryBackOnceThePreviousOnesPicturesAreGone) {
  ASSERT_NE(dress, nullptr);
  frames(0.1f);
  ASSERT_NE(engine.director.textures().find("finale_spotlight.png"), nullptr);
  std::vector<bool> spotlightHeld;
  engine::setFreeMemoryRelease(
      [&] { spotlightHeld.push_back(engine.director.textures().find("finale_spotlight.png") != nullptr); });
  engine.director.replaceScene(buildScene(Destination::Selection));
  frames(0.5f);
  engine::setFreeMemoryRelease({});
  EXPECT_EQ(spotlightHeld, std::vector<bool>{false});
}

// A strip holds its thumbnails while it is on screen or sliding: the one
// going out keeps them until it is gone, the one chosen has them at once.
TEST_F(DressUpGuide, AStripLetsGoOfItsThumbnailsOnlyOnceItHasSlidOut) {
  ASSERT_NE(dress, nullptr);
  auto picture = [this](int strip, int i) {
    auto* button = dynamic_cast<engine::Button*>(
        dress->itemStrips[strip]->findByName(numberedName("itemButton", itemTag(strip, i))));
    return button ? button->normalPicture() : std::string("no button");
  };
  ASSERT_EQ(picture(DressUP::Dress, 2), "dress_thumb_2.png");
  EXPECT_EQ(picture(DressUP::Hair, 2), "");
  tap(dress->categoryThumb[DressUP::Hair]);
  EXPECT_EQ(picture(DressUP::Hair, 2), "hair_thumb_2.png") << "at the tap";
  frames(kStep);
  EXPECT_EQ(picture(DressUP::Dress, 2), "dress_thumb_2.png") << "still sliding out";
  frames(1.5f);
  EXPECT_EQ(picture(DressUP::Dress, 2), "") << "slid out";
  EXPECT_EQ(picture(DressUP::Hair, 2), "hair_thumb_2.png");
}
