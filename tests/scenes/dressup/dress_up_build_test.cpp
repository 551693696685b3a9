// The dress-up scene built in-process: the girl rebuilt from look selections
// that the make-up scene leaves behind, and the item handler for what no tap
// can reach (the bindi and tika strips never come on screen) and for touch
// events and tags it must ignore.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/game_state.h"
#include "engine/core/file_system.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "scenes/dressup/dress_up.h"
#include "tests/support/engine_fixture.h"

using engine::Button;
using engine::Node;
using engine::Sprite;
using engine::TouchEventType;

namespace {

// Fixture for building the scene on the null engine. The look selections are globals shared by the
// whole test program, so the destructor resets them; without that, one test's dress or hair would
// show up in the next test's build.
class DressUpBuild : public ::testing::Test {
 protected:
  DressUpBuild() { engine::files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets"); }
  ~DressUpBuild() override { resetSharedGameState(); }

  // Gives each call a scene of its own and never hands it to the director, so no frame runs and
  // the tests see the girl exactly as built. A failed create comes back as null, which callers
  // must check before using the result.
  DressUP* build() {
    scene = engine::Scene::create();
    DressUP* dress = DressUP::create();
    if (scene && dress) scene->addChild(dress);
    return dress;
  }

  testing_support::NullEngine engine;
  engine::Scene* scene = nullptr;
};

// What the girl shows and what the shared look holds, to compare before and after.
std::map<std::string, std::string> lookOf(const DressUP& d) {
  std::map<std::string, std::string> look;
  for (const Sprite* s :
       {d.hairSprite, d.necklaceSprite, d.dressSprite, d.earringSprite, d.handItemSprite, d.bindiSprite, d.tikaSprite})
    look[s->name()] = s->pictureName();
  // The first entry spells out std::pair because it fixes the type of the whole list; the braced
  // entries after it convert to that type. The values become text so that pictures and selections
  // fit in one map and a single comparison covers both.
  for (auto [name, value] : {std::pair{"hair", hair},
                             {"nackless1", nackless1},
                             {"dress1", dress1},
                             {"earring1", earring1},
                             {"BindiNo", BindiNo},
                             {"TikaNo", TikaNo},
                             {"HandItemNo", HandItemNo}})
    look[name] = std::to_string(value);
  return look;
}

// Looks at direct children only, so a burst on the character layer is not counted for the scene
// layer above it. That lets a test tell which of the two received the burst.
int burstsUnder(const Node* parent) {
  int n = 0;
  for (const Node* child : parent->children()) n += child->name() == "toolCompleteBurst";
  return n;
}

// The hundreds of a tag pick the strip: 305 is looked up in strip 3 under the name
// "itemButton[305]". The tag must belong to an existing strip, as the index is not checked. A
// missing node, or one that is no button, gives null.
Button* itemButton(DressUP& d, int tag) {
  Node* found = d.itemStrips[tag / 100]->findByName("itemButton[" + std::to_string(tag) + "]");
  return dynamic_cast<Button*>(found);
}

}  // namespace

TEST_F(DressUpBuild, TheGirlWearsTheLookLeftByTheMakeUpScene) {
  struct Picture {
    Sprite* DressUP::*member;
    const char* file;
    // Selection 0 means nothing was painted: the sprite then holds picture 1 but is hidden. Shadow
    // 1 and shadow 0 therefore name the same file, and only this flag tells them apart.
    bool visible;
  };
  struct Case {
    const char* what;
    // The rows below fill these by position and all have one type, so a swapped pair still
    // compiles. Keep the order in step with the rows.
    int32_t eyes, lashes, shadow, blush, lipstick, hairStyle, earrings, necklace, bindi, tika, dress, handItem;
    std::vector<Picture> shown;
  };
  // clang-format off
  const Case cases[] = {
      {"every make-up choice made",
       5, 7, 3, 2, 4, 6, 3, 9, 2, 8, 5, 4,
       {{&DressUP::eyeballSprite, "eyeball_dressup_5.png", true},
        {&DressUP::eyelashSprite, "eyelesh_dressup_7.png", true},
        {&DressUP::eyeShadowSprite, "eyesadow_dressup_3.png", true},
        {&DressUP::blushSprite, "blush_dressup_2.png", true},
        {&DressUP::lipsSprite, "lipstic_dressup_4.png", true},
        {&DressUP::hairSprite, "dressup_hair_6.png", true},
        {&DressUP::earringSprite, "dressup_earring_3.png", true},
        {&DressUP::necklaceSprite, "dressup_nacklece_9.png", true},
        {&DressUP::bindiSprite, "bindi_2.png", true},
        {&DressUP::tikaSprite, "tiko_makeup_8.png", true},
        {&DressUP::dressSprite, "dress_5.png", true},
        {&DressUP::handItemSprite, "hand_item_4.png", true}}},
      {"eye shadow 1 painted, no blush",
       1, 2, 1, 0, 11, 2, 11, 11, 11, 11, 1, 11,
       {{&DressUP::eyeShadowSprite, "eyesadow_dressup_1.png", true},
        {&DressUP::blushSprite, "blush_dressup_1.png", false}}},
      {"blush without eye shadow",
       1, 2, 0, 10, 11, 2, 11, 11, 11, 11, 1, 11,
       {{&DressUP::eyeShadowSprite, "eyesadow_dressup_1.png", false},
        {&DressUP::blushSprite, "blush_dressup_10.png", true}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The selections must be set before build(), which reads them while making the girl. Each case
    // sets all twelve, so nothing carries over from the case before.
    eyeBallNo = c.eyes, eyeLesh = c.lashes, eyeShadow = c.shadow, faceshadow = c.blush, lips = c.lipstick;
    hair = c.hairStyle, earring1 = c.earrings, nackless1 = c.necklace, BindiNo = c.bindi, TikaNo = c.tika;
    dress1 = c.dress, HandItemNo = c.handItem;
    DressUP* dress = build();
    ASSERT_NE(dress, nullptr);
    for (const Picture& p : c.shown) {
      const Sprite* sprite = dress->*p.member;
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->pictureName(), p.file);
      EXPECT_EQ(sprite->visible(), p.visible) << p.file;
      // The name check compares only text; a width above zero shows that a picture stands behind
      // it, for hidden sprites too.
      EXPECT_GT(sprite->contentSize().width, 0) << p.file << " is missing from the assets";
    }
    EXPECT_EQ(Currant_Level, 3);
  }
}

TEST_F(DressUpBuild, BindiAndTikaButtonsPutTheirItemOnThoughNoTapReachesThem) {
  DressUP* dress = build();
  ASSERT_NE(dress, nullptr);
  struct Case {
    int tag;
    Sprite* DressUP::*look;
    const char* file;
    // Points at the global itself, so the value is read after the press and not when the table is
    // made.
    const int32_t* selection;
  };
  const Case cases[] = {
      {603, &DressUP::bindiSprite, "bindi_3.png", &BindiNo},
      {710, &DressUP::tikaSprite, "tiko_makeup_10.png", &TikaNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Button* button = itemButton(*dress, c.tag);
    ASSERT_NE(button, nullptr);
    // Both cases press on the same scene with no frame in between, so the first burst can still be
    // there. The count is compared with the one before the press, not with 1.
    int before = burstsUnder(dress->characterLayer);
    dress->buttonPressed(button, TouchEventType::Ended);
    const Sprite* look = dress->*c.look;
    EXPECT_EQ(look->pictureName(), c.file);
    // The rest after the hundreds is the item number: 603 selects bindi 3 and 710 selects tika 10.
    EXPECT_EQ(*c.selection, c.tag % 100);
    // This has to stop the test on failure, because the next line takes the last child as the new
    // burst and would otherwise read some other node, or an empty list.
    ASSERT_EQ(burstsUnder(dress->characterLayer), before + 1);
    const Node* burst = dress->characterLayer->children().back();
    EXPECT_EQ(burst->position().x, look->position().x);
    EXPECT_EQ(burst->position().y, look->position().y);
  }
}

TEST_F(DressUpBuild, OnlyALiftOnAButtonWithAnItemTagChangesTheLook) {
  DressUP* dress = build();
  ASSERT_NE(dress, nullptr);
  Button* fifthDress = itemButton(*dress, 305);
  ASSERT_NE(fifthDress, nullptr);
  // Taken after the build, so any default the scene itself sets counts as unchanged.
  const auto fresh = lookOf(*dress);
  for (TouchEventType type : {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Cancelled}) {
    dress->buttonPressed(fifthDress, type);
    EXPECT_EQ(lookOf(*dress), fresh) << static_cast<int>(type);
  }
  // Tags between or beyond the categories' ranges.
  for (int tag : {0, 100, 200, 800, 801, 1001}) {
    Button* stray = Button::create("dress_thumb_1.png");
    ASSERT_NE(stray, nullptr);
    stray->setTag(tag);
    dress->buttonPressed(stray, TouchEventType::Ended);
    EXPECT_EQ(lookOf(*dress), fresh) << tag;
  }
  EXPECT_EQ(burstsUnder(dress), 0);
  EXPECT_EQ(burstsUnder(dress->characterLayer), 0);
  // The same button that was ignored three times above now works, which shows that the event type
  // made the difference and not a dead button.
  dress->buttonPressed(fifthDress, TouchEventType::Ended);
  EXPECT_EQ(dress->dressSprite->pictureName(), "dress_5.png");
  EXPECT_EQ(dress1, 5);
  EXPECT_EQ(burstsUnder(dress), 1) << "the dress burst goes on the scene layer";
}

// A frame with side insets (a rounded corner or a notch turned sideways):
// the panels and the leave button move in by them, the cards with their panel.
TEST_F(DressUpBuild, ThePanelsAndTheLeaveButtonKeepClearOfTheSideInsets) {
  // The insets have to be in place before build(), since no frame runs afterwards that could move
  // the panels.
  engine.director.setSafeInsets({.top = 0, .right = 30, .bottom = 0, .left = 20});
  DressUP* dress = build();
  ASSERT_NE(dress, nullptr);
  const engine::Rect tools = dress->toolPanel->boundingBox(), side = dress->sidePanel->boundingBox();
  // The usual margin of 10 plus the left inset of 20 puts the edge at 30; on the right, 768 - 10 -
  // 30 gives 728.
  EXPECT_FLOAT_EQ(tools.minX(), 10 + 20);
  EXPECT_FLOAT_EQ(side.maxX(), 768 - 10 - 30);
  EXPECT_FLOAT_EQ(dress->nextButton->boundingBox().maxX(), 763.97f - 30);
  // Categories count from 1, and the loop stops at the last one that has a card to tap.
  for (int i = 1; i <= DressUP::kReachableCategories; ++i)
    EXPECT_FLOAT_EQ(dress->categoryThumb[i]->positionX(), (tools.minX() + tools.maxX()) / 2) << i;
  // The dress strip is the one on screen from the start, so it can be compared with the side panel
  // without tapping a card first.
  const engine::Rect strip = dress->itemStrips[DressUP::Dress]->boundingBox();
  EXPECT_FLOAT_EQ((strip.minX() + strip.maxX()) / 2, (side.minX() + side.maxX()) / 2);
}
