// Image menus above a layer: which touches the menu claims, which fall
// through, and what the call-back is told.
#include "engine/ui/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/engine/ui/ui_stage.h"

using namespace engine;

namespace {

// The menu sits at the screen centre (384, 512); its 60 x 60 items are placed
// relative to it. "front" and "back" overlap, "front" added last.
struct MenuStage : ui_test::Stage {
  // The initialisers run in the order of declaration. The five items have to stay above menu,
  // which reads their pointers, and calls comes first as the vector their call-backs write to.
  std::vector<int> calls;  // sender tags
  MenuItemImage* plain = item(5001, {-200, 0});
  MenuItemImage* disabled = item(5002, {0, 0});
  MenuItemImage* hidden = item(5003, {200, 0});
  MenuItemImage* back = item(5004, {0, -200});
  MenuItemImage* front = item(5005, {20, -200});
  Menu* menu = Menu::create({plain, disabled, hidden, back, front});
  MenuStage() {
    disabled->setEnabled(false);
    hidden->setVisible(false);
    layer->addChild(menu, 100);
  }
  MenuItemImage* item(int tag, Vec2 at) {
    // The call-back captures this and runs only when an item is tapped, long after the member
    // initialisers are done.
    MenuItemImage* i = MenuItemImage::create("item.png", "item.png",
                                             [this](MenuItemImage* sender) { calls.push_back(sender->tag()); });
    i->setTag(tag);
    i->setPosition(at);
    return i;
  }
};

}  // namespace

TEST(Menu, SitsAtTheCentreAndClaimsATapOnAnEnabledItemBeforeTheLayer) {
  MenuStage s;
  EXPECT_EQ(s.menu->position(), Vec2(384, 512));
  // The item's centre is at x 384 - 200 = 184, so it covers x 154..214 and y 482..542. The point
  // (209, 487) lies 5 inside two of its edges.
  s.down({184 + 25, 512 - 25});
  EXPECT_TRUE(s.plain->isSelected());
  s.up({184 + 25, 512 - 25});
  EXPECT_FALSE(s.plain->isSelected());
  EXPECT_EQ(s.calls, (std::vector<int>{5001}));
  EXPECT_TRUE(s.layerLog.empty());
}

TEST(Menu, TouchesOffEnabledVisibleItemsFallThrough) {
  struct Case {
    const char* what;
    std::function<void(MenuStage&)> arrange;
    Vec2 at;
  };
  // Items are hit at the menu's centre plus their own offset: 384 + 200 = 584 is the hidden one,
  // 184 the plain one, which would answer but for the arranged state.
  const Case cases[] = {
      {"empty space", [](MenuStage&) {}, {384, 700}},
      {"disabled item", [](MenuStage&) {}, {384, 512}},
      {"hidden item", [](MenuStage&) {}, {584, 512}},
      {"hidden menu", [](MenuStage& s) { s.menu->setVisible(false); }, {184, 512}},
      {"disabled menu", [](MenuStage& s) { s.menu->setEnabled(false); }, {184, 512}},
      {"item disabled later", [](MenuStage& s) { s.plain->setEnabled(false); }, {184, 512}},
  };
  for (const Case& c : cases) {
    MenuStage s;
    c.arrange(s);
    s.tap(c.at);
    EXPECT_TRUE(s.calls.empty()) << c.what;
    EXPECT_EQ(s.layerLog, (std::vector<std::string>{"began", "ended"})) << c.what;
  }
}

TEST(Menu, TheFrontmostOfOverlappingItemsGetsTheTap) {
  MenuStage s;
  // "back" covers x 354..414 and "front" x 374..434. So 394 is on both, while 359 in the second
  // tap is on "back" alone.
  s.tap({384 + 10, 312});  // on both "back" and "front"
  EXPECT_EQ(s.calls, (std::vector<int>{5005}));
  s.tap({384 - 25, 312});  // on "back" only
  EXPECT_EQ(s.calls, (std::vector<int>{5005, 5004}));
}

TEST(Menu, OnlyAReleaseOnThePressedItemCallsBack) {
  MenuStage s;
  s.down({184, 512});
  s.move({184, 600});
  EXPECT_FALSE(s.plain->isSelected()) << "the selected look goes with the finger";
  s.up({184, 600});
  s.down({184, 512});
  // The finger ends on "front", yet neither item calls back: the press began on another one.
  s.move({384 + 10, 312});  // onto another item
  s.up({384 + 10, 312});
  EXPECT_TRUE(s.calls.empty());
  EXPECT_TRUE(s.layerLog.empty()) << "the menu claimed both presses";
}

TEST(Menu, AnItemShownAndEnabledLaterTakesTouchesAndPicturesCanChange) {
  MenuStage s;
  s.hidden->setVisible(true);
  s.engine.director.textures().fromImage("wide.png", ui_test::solid(200, 20, 1, 1, 1));
  s.hidden->setNormalPicture("wide.png");
  EXPECT_EQ(s.hidden->contentSize(), Size(200, 20));
  // The wide picture covers x 484..684 and y 502..522, so (674, 517) hits only if the touch area
  // followed it; the old picture ended at x 614.
  s.tap({584 + 90, 512 + 5});
  EXPECT_EQ(s.calls, (std::vector<int>{5003}));
}
