// The girl's looks picked on the selection screen, in process on the null
// backend: a tap on a face or a swatch picks it, the pictures of her on the
// screen and in every activity show it, and it holds across a launch over the
// same store; a missing or damaged value means the first tone and texture.
#include "scenes/menus/look_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game_state.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "engine/storage/key_value_store.h"
#include "scenes/dressup/dress_up.h"
#include "scenes/makeup/make_up.h"
#include "scenes/menus/level_screen.h"
#include "scenes/spa/spa.h"
#include "tests/scenes/menus/in_process_menus.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;
using engine::Node;

namespace {

constexpr float kStep = 1 / 60.0f;

// Each test gets its own temporary folder, and the store file in it outlives the engine. A test
// can therefore call launch() several times and see what one run left for the next.
class LookChoiceTest : public menus_test::InProcessMenus {
 protected:
  void SetUp() override {
    InProcessMenus::SetUp();
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array rather
    // than a pointer to a literal.
    char pattern[] = "/tmp/salon-looks-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The engine's store was opened on a file in dir_, so the engine goes before the folder does.
    engine_.reset();
    fs::remove_all(dir_);
    InProcessMenus::TearDown();
  }
  std::string storeFile() const { return (dir_ / "UserDefault.kv").string(); }
  // The store as an earlier launch left it; with no `write`, no file at all.
  void leaveStore(const std::function<void(engine::KeyValueStore&)>& write) {
    // Starting from no file keeps one case's values out of the next; with a null `write` it stays
    // that way.
    fs::remove(storeFile());
    if (!write) return;
    engine::KeyValueStore store;
    store.open(storeFile());
    write(store);
    // Flushed here because launch() reads the values back through a different store object, from
    // the file.
    ASSERT_TRUE(store.flush());
  }

  // A new process over the data folder, launched as the game launches.
  void launch() {
    // Assigning the new engine alone would build it while the old one still existed; the reset
    // ends the old one first.
    engine_.reset();
    engine_ = InProcessMenus::launch({768, 1024});
    // Opened before didFinishLaunching, so that the kept tone and texture can be read during the
    // launch.
    engine_->director.store().open(storeFile());
    GameApp app;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(app.didFinishLaunching());
    engine_->director.frame(kStep);
  }
  // The screen of `scene`, running from the next frame on.
  template <class Screen>
  Screen* open(engine::Scene* scene) {
    if (!scene) return nullptr;
    engine_->director.replaceScene(scene);
    engine_->director.frame(kStep);
    // Null when the scene's first child is not a Screen, so callers check the result before using
    // it. Asking for Node accepts whichever screen it is.
    return dynamic_cast<Screen*>(scene->children().front());
  }
  void tap(const Node* node) {
    const engine::Rect box = node->worldBox();
    // World y grows upwards and touch y downwards, so a centre at y 300 is touched at 1024 - 300 =
    // 724.
    const engine::Vec2 at{box.midX(), 1024 - box.midY()};
    engine_->director.touchDown(0, at);
    engine_->director.touchUp(0, at);
    engine_->director.frame(kStep);
  }
  static std::string picture(Node* screen, const std::string& name) {
    // A null screen, a missing node, a node that is no sprite and a sprite without a texture all
    // end as "(none)", so the comparison fails with readable text instead of crashing.
    const auto* sprite = dynamic_cast<const engine::Sprite*>(screen ? screen->findByName(name) : nullptr);
    return sprite && sprite->texture() ? sprite->texture()->name() : "(none)";
  }
  LookChoice* choiceOn(LevelScreen* level) {
    return level ? dynamic_cast<LookChoice*>(level->findByName("lookChoice")) : nullptr;
  }

  fs::path dir_;
  std::unique_ptr<testing_support::NullEngine> engine_;
};

}  // namespace

TEST_F(LookChoiceTest, ATapPicksAtOnceAndEveryPictureOfHerShowsIt) {
  launch();
  LevelScreen* level = open<LevelScreen>(LevelScreen::createScene());
  LookChoice* choice = choiceOn(level);
  ASSERT_NE(choice, nullptr);
  // With an empty folder the tone is 1, whose picture carries no suffix. The button arrays are
  // indexed by the same numbers, so the first button is [1].
  EXPECT_EQ(picture(level, "spaButton"), "spa.png");
  EXPECT_EQ(choice->toneRing->position(), choice->toneButton[1]->position()) << "the first one is ringed";

  tap(choice->toneButton[4]);
  tap(choice->hairTextureButton[3]);
  EXPECT_EQ(skinTone, 4);
  EXPECT_EQ(hairTexture, 3);
  EXPECT_EQ(choice->toneRing->position(), choice->toneButton[4]->position());
  EXPECT_EQ(choice->hairTextureRing->position(), choice->hairTextureButton[3]->position());
  EXPECT_NE(choice->findByName("rewardBurst"), nullptr) << "a burst answers the tap";
  EXPECT_EQ(picture(level, "spaButton"), "spa_tone4.png") << "the card on screen changes at once";
  EXPECT_EQ(level->chosenActivity, 0) << "a face is no card";

  // clang-format off
  struct Shown { const char* node; const char* picture; };
  // The towel's picture is the same plain one even with texture 3 picked; only the character
  // follows the tone here.
  const Shown spa[] = {{"character", "spa_character_tone4.png"}, {"hairTowel", "hair_towel.png"}};
  const Shown makeup[] = {{"character", "makeup_character_tone4.png"}, {"hairSprite", "main_hair_2_curly.png"}};
  const Shown dressup[] = {{"character", "dressup_character_tone4.png"}, {"hairSprite", "dressup_hair_2_curly.png"}};
  // clang-format on
  const struct {
    std::function<engine::Scene*()> create;
    // The array's length is lost in this pointer, and the loop below reads exactly two entries
    // through it.
    const Shown* shown;
  } scenes[] = {{Spa::createScene, spa}, {makeUp::createScene, makeup}, {DressUP::createScene, dressup}};
  for (const auto& s : scenes) {
    Node* screen = open<Node>(s.create());
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(picture(screen, s.shown[i].node), s.shown[i].picture) << screen->typeName() << " " << s.shown[i].node;
  }
  // A picked style replaces her own hair whatever its texture.
  hair = 5;
  // Texture 3 is still picked, yet the expected name has no "_curly" ending.
  EXPECT_EQ(picture(open<Node>(makeUp::createScene()), "hairSprite"), "main_hair_5.png");
}

TEST_F(LookChoiceTest, TheChoiceHoldsAcrossALaunchAndBackToTheFirstShowsThePlainPictures) {
  launch();
  LookChoice* choice = choiceOn(open<LevelScreen>(LevelScreen::createScene()));
  ASSERT_NE(choice, nullptr);
  // The test never flushes the store itself, so both picks must have reached the file by the time
  // the next launch opens it.
  choice->pickTone(5);
  choice->pickHairTexture(2);

  // This replaces the engine, so `choice` is looked up again on the new screen before its next
  // use.
  launch();
  EXPECT_EQ(skinTone, 5);
  EXPECT_EQ(hairTexture, 2);
  EXPECT_EQ(picture(engine_->director.runningScene(), "girl"), "glenvary_girl_tone5.png")
      << "the title's girl at launch";
  LevelScreen* level = open<LevelScreen>(LevelScreen::createScene());
  choice = choiceOn(level);
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->toneRing->position(), choice->toneButton[5]->position());
  EXPECT_EQ(picture(level, "spaButton"), "spa_tone5.png");
  // Picking 1 has to overwrite the kept value: were it not saved, the last launch would bring back
  // tone 5 and texture 2.
  tap(choice->toneButton[1]);
  tap(choice->hairTextureButton[1]);
  EXPECT_EQ(picture(level, "spaButton"), "spa.png");

  launch();
  EXPECT_EQ(skinTone, 1);
  EXPECT_EQ(hairTexture, 1);
  EXPECT_EQ(picture(engine_->director.runningScene(), "girl"), "glenvary_girl.png");
}

TEST_F(LookChoiceTest, AMissingOrDamagedValueMeansTheFirstAndSaysSoOnce) {
  struct Case {
    const char* what;
    std::function<void(engine::KeyValueStore&)> write;  // null: no file at all
    int tone, texture, lines;
  };
  // The last number counts the values that fall back, one log line for each. With "deep" as the
  // tone and 3 as the texture, only the tone falls back to 1, giving one line.
  const Case cases[] = {
      {"no file yet", nullptr, 1, 1, 2},
      {"both kept", [](engine::KeyValueStore& s) { s.setInt("skinTone", 3), s.setInt("hairTexture", 2); }, 3, 2, 0},
      {"out of range", [](engine::KeyValueStore& s) { s.setInt("skinTone", 6), s.setInt("hairTexture", 0); }, 1, 1, 2},
      {"not a number", [](engine::KeyValueStore& s) { s.setString("skinTone", "deep"), s.setInt("hairTexture", 3); }, 1,
       3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    leaveStore(c.write);
    // A new capture for each case, made before the launch that may log, so the count starts at
    // zero.
    testing_support::LogCapture log("storage");
    launch();
    EXPECT_EQ(skinTone, c.tone);
    EXPECT_EQ(hairTexture, c.texture);
    // Counts over both launches of a case. For "out of range" it is 2 after the first and must
    // still be 2 after the second; falling back again would make it 4.
    auto said = [&] {
      int lines = 0;
      for (const std::string& line : log.lines) lines += line.find("the first one it is") != std::string::npos;
      return lines;
    };
    EXPECT_EQ(said(), c.lines);
    launch();
    EXPECT_EQ(said(), c.lines) << "written back: the next launch says nothing more";
    EXPECT_EQ(skinTone, c.tone);
  }
}
