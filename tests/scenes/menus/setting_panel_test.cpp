// The settings panel inside an activity, through the driver: folding and
// unfolding, the sound and music switches across scenes, the level button,
// and the shared picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/file_system.h"
#include "engine/render/image.h"
#include "tests/scenes/menus/menu_session.h"

using namespace menus_test;

namespace {

// Item positions relative to the menu at the centre of the screen: folded
// behind the settings button, or unfolded into two rows beside and below it.
struct ItemPlace {
  const char* item;
  double unfoldedX, unfoldedY;
};
const ItemPlace kItems[] = {
    {"levelItem", -210, 440}, {"soundItem", -105, 440}, {"musicItem", -315, 335}, {"shareItem", -210, 335}};
constexpr double kSettingsX = -315, kSettingsY = 440;

// Where the sound button rests when unfolded, in frame pixels (768x1024).
const std::string kSoundSpot = std::to_string(384 - 105) + " " + std::to_string(1024 - (512 + 440));

void expectFolded(Runner& game) {
  for (const ItemPlace& p : kItems) {
    Json item = node(game, p.item);
    EXPECT_NEAR(item["x"].num(), kSettingsX, 1e-3) << p.item;
    EXPECT_NEAR(item["y"].num(), kSettingsY, 1e-3) << p.item;
  }
}

void expectUnfolded(Runner& game) {
  for (const ItemPlace& p : kItems) {
    Json item = node(game, p.item);
    EXPECT_TRUE(item["visible"].boolean) << p.item;
    EXPECT_NEAR(item["x"].num(), p.unfoldedX, 1e-3) << p.item;
    EXPECT_NEAR(item["y"].num(), p.unfoldedY, 1e-3) << p.item;
  }
}

// Taps the unfolded sound spot and says whether the sound switch flipped.
bool soundSpotActs(Runner& game) {
  bool before = game.state()["game"]["isSoundOnOff"].boolean;
  game.ok("down " + kSoundSpot);
  game.ok("up " + kSoundSpot);
  bool after = game.state()["game"]["isSoundOnOff"].boolean;
  return before != after;
}

Runner& inSpa(Runner& game) {
  openSelection(game);
  openActivity(game, "spaButton");
  return game;
}

struct Switches {
  const char* soundPicture;
  const char* musicPicture;
  double effects, music;
};
void expectSwitches(Runner& game, const Switches& s) {
  EXPECT_EQ(node(game, "soundItem")["file"].str(), s.soundPicture);
  EXPECT_EQ(node(game, "musicItem")["file"].str(), s.musicPicture);
  Json st = game.state();
  EXPECT_NEAR(st["effectsVolume"].num(), s.effects, 1e-6);
  EXPECT_NEAR(st["musicVolume"].num(), s.music, 1e-6);
}
const Switches kBothOn{"sound_on.png", "music_on.png", 1.0, 0.3};
const Switches kBothOff{"sound_off.png", "music_off.png", 0.0, 0.0};

}  // namespace

TEST(SettingPanel, FoldedItemsIgnoreTouchesAndAReversalDuringTheMoveWins) {
  Runner game;
  inSpa(game);
  ASSERT_EQ(game.scene(), "Spa");
  Json menu = node(game, "menu");
  EXPECT_FLOAT_EQ(menu["x"].num(), 384);
  EXPECT_FLOAT_EQ(menu["y"].num(), 512);
  expectFolded(game);

  // Folded: where sound would be, nothing; the settings button takes its pile.
  game.events();
  EXPECT_FALSE(soundSpotActs(game));
  std::vector<Json> untouched = game.events().items;
  EXPECT_EQ(count(untouched, "sound", "file", "Tap_Button.mp3"), 0) << "the touch went past the menu";
  for (const Json& e : untouched) EXPECT_NE(e["text"].str().rfind("Tag ", 0), 0u) << e["text"].str();
  game.ok("tap settingsItem");
  std::vector<Json> all = game.events().items;
  EXPECT_EQ(count(all, "log", "text", "Tag 5001"), 1);
  EXPECT_EQ(count(all, "sound", "file", "Tap_Button.mp3"), 1);

  game.ok("wait 0.25");  // half way out
  EXPECT_LT(node(game, "soundItem")["x"].num(), -105 - 20);
  game.ok("wait 0.3");
  expectUnfolded(game);
  EXPECT_TRUE(soundSpotActs(game));
  EXPECT_TRUE(soundSpotActs(game));

  // Folding hides them behind the settings button again.
  game.ok("tap settingsItem");
  game.ok("wait 0.55");
  expectFolded(game);
  for (const ItemPlace& p : kItems) EXPECT_FALSE(node(game, p.item)["visible"].boolean) << p.item;
  EXPECT_FALSE(soundSpotActs(game));

  // Unfold, fold and unfold again before any move ends: the last one wins,
  // and the hide of the interrupted fold never comes.
  for (int i = 0; i < 3; ++i) {
    game.ok("tap settingsItem");
    game.ok("wait 0.2");
  }
  game.ok("wait 0.6");
  expectUnfolded(game);
  EXPECT_TRUE(soundSpotActs(game));
}

TEST(SettingPanel, SoundAndMusicSwitchesSurviveASceneChange) {
  Runner game;
  inSpa(game);
  expectSwitches(game, kBothOn);
  game.ok("tap settingsItem");
  game.ok("wait 0.6");
  game.events();
  game.ok("tap soundItem");
  // The click of this touch is played before the effects go quiet.
  std::vector<Json> sounds = game.events("sound");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["file"].str(), "Tap_Button.mp3");
  EXPECT_EQ(sounds[1]["op"].str(), "effectsVolume");
  game.ok("tap musicItem");
  EXPECT_EQ(count(game.events("sound"), "sound", "op", "stopMusic"), 0) << "the music plays on, silent";
  expectSwitches(game, kBothOff);
  EXPECT_TRUE(game.state()["game"]["isSoundOnOff"].boolean);
  EXPECT_TRUE(game.state()["game"]["isMusicOnOff"].boolean);

  // The level button stops the click it started, plays its own, and leaves at once.
  game.ok("tap levelItem");
  EXPECT_EQ(game.scene(), "LevelScreen");
  EXPECT_EQ(soundOps(game), (std::vector<std::string>{"play Tap_Button.mp3", "stopAll", "play tap button.mp3"}));

  game.ok("wait 2.1");
  openActivity(game, "makeUpButton");
  ASSERT_EQ(game.scene(), "makeUp");
  expectSwitches(game, kBothOff);
  game.ok("tap settingsItem");
  game.ok("wait 0.6");
  game.ok("tap soundItem");
  game.ok("tap musicItem");
  expectSwitches(game, kBothOn);

  game.ok("key back");
  game.ok("wait 2.1");
  openActivity(game, "dressUpButton");
  ASSERT_EQ(game.scene(), "DressUP");
  expectSwitches(game, kBothOn);
  expectFolded(game);
}

TEST(SettingPanel, SharedPictureIsWrittenBeforeTheHostIsAskedAndShowsNoSettingsButtons) {
  Runner game;
  inSpa(game);
  game.ok("tap settingsItem");
  game.ok("wait 0.6");
  std::string shotPath = game.dataDir() + "/shot.png";
  game.ok("shot " + shotPath);
  game.events();
  game.ok("tap shareItem");
  const std::string saved = game.dataDir() + "/Image_Save.png";

  // The file is saved, then the host is asked to share that file.
  int savedAt = -1, sharedAt = -1, i = 0;
  for (const Json& e : game.events().items) {
    if (e["type"].str() == "log" && e["text"].str() == "saved canvas to " + saved) savedAt = i;
    if (e["type"].str() == "host" && e["op"].str() == "ShowShareDailog") {
      sharedAt = i;
      EXPECT_EQ(e["file"].str(), saved);
    }
    ++i;
  }
  ASSERT_GE(savedAt, 0);
  ASSERT_GT(sharedAt, savedAt);
  EXPECT_TRUE(node(game, "menu")["visible"].boolean) << "the menu is back after the capture";

  auto load = [](const std::string& path) {
    auto bytes = engine::FileSystem::readFile(path);
    return bytes ? engine::decodePng(bytes->data(), bytes->size(), path) : std::nullopt;
  };
  std::optional<engine::Image> picture = load(saved), shot = load(shotPath);
  ASSERT_TRUE(picture && shot);
  ASSERT_EQ(picture->width, 768);
  ASSERT_EQ(picture->height, 1024);
  ASSERT_EQ(shot->width, 768);

  // Mean difference per channel over a box of frame pixels.
  auto meanDiff = [&](double x0, double y0, double w, double h) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y0 + h); y += 2)
      for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + w); x += 2)
        for (int c = 0; c < 3; ++c, ++n) sum += std::abs(picture->at(x, y)[c] - shot->at(x, y)[c]);
    return sum / n;
  };
  // Where the five buttons are drawn the picture shows the activity instead.
  for (const char* item : {"settingsItem", "levelItem", "soundItem", "musicItem", "shareItem"}) {
    Json box = node(game, item)["screen"];
    EXPECT_GT(meanDiff(box[0].num() + 20, box[1].num() + 20, box[2].num() - 40, box[3].num() - 40), 25) << item;
  }
  // Below the menu's rows, down to the tool shelf (left out of the picture
  // like every control), the picture is the screen as drawn, the right way up.
  EXPECT_LT(meanDiff(0, 240, 768, 480), 2.0);
  EXPECT_EQ(picture->at(384, 600)[3], 255);
}
