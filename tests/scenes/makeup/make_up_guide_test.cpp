// The make-up scene's guide, in process on the null backend: a chosen colour
// on its brush at once, the idle hint that follows the child's progress, the
// rewards and the end celebration, the look handed to the dress-up (only
// what was painted), the none tile and the cotton pad that take things off
// again, the controls' finger-sized touch areas, and the necklace clear of
// the tool panel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_state.h"
#include "engine/core/file_system.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "scenes/activity/guide.h"
#include "scenes/activity/item_strip.h"
#include "scenes/makeup/make_up.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

std::optional<Image> picture(const std::string& name) {
  auto bytes = FileSystem::readFile(std::string(SALON_SOURCE_DIR) + "/assets/images/" + name);
  return bytes ? decodePng(bytes->data(), bytes->size(), name) : std::nullopt;
}

class MakeUpGuide : public ::testing::Test {
 protected:
  explicit MakeUpGuide(bool tall = false) : engine(tall ? 1080 : 768, tall ? 1920 : 1024) {
    files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
    resetSharedGameState();
    isIphone5 = tall;
    Isiphone5POS = tall ? 168 : 0;
    engine.director.runWithScene(makeUp::createScene());
    scene = dynamic_cast<makeUp*>(engine.director.runningScene()->children().front());
    if (scene) hint = dynamic_cast<IdleHint*>(scene->findByName("idleHint"));
    wait(0.6f);
  }
  ~MakeUpGuide() override { resetSharedGameState(); }

  void wait(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) engine.director.frame(1.0f / 60);
  }
  Vec2 onFrame(const Node* node, Vec2 local) const {
    const Director& d = engine.director;
    return d.viewToFrame(d.convertToView(node->convertToWorldSpace(local)));
  }
  Vec2 centreOf(const Node* node) const {
    return onFrame(node, {node->contentSize().width / 2, node->contentSize().height / 2});
  }
  Node* named(const std::string& name) const { return scene->findByName(name); }
  void tap(const std::string& name, Vec2 off = {}) {
    Node* node = named(name);
    ASSERT_NE(node, nullptr) << name;
    Vec2 at = centreOf(node) + off;
    engine.director.touchDown(0, at);
    engine.director.frame(1.0f / 60);
    engine.director.touchUp(0, at);
  }
  void turnTo(int page) {
    while (scene->pageNo != page) {
      tap(scene->pageNo < page ? "arrowNext" : "arrowPrev");
      wait(0.7f);
    }
  }
  // Opens the category of `icon` on `page`; its strip `strip` is shown.
  ScrollView* open(int page, const char* icon, int strip) {
    turnTo(page);
    tap(icon);
    wait(0.5f);
    return scene->itemStrip(strip);
  }
  // Opens the category of `icon` on `page` and chooses `thumbnail` of strip `strip`.
  void choose(int page, const char* icon, int strip, int thumbnail) { pick(open(page, icon, strip), thumbnail); }
  void pick(ScrollView* view, int thumbnail) {
    Node* button = view->innerContainer()->childByTag(thumbnail);
    ASSERT_NE(button, nullptr);
    // Out of sight (the first items lie at the strip's far end) it is
    // scrolled to the middle of the view, or as near as the strip goes.
    const float y = button->positionY() + view->offset(), half = button->contentSize().height / 2;
    if (y - half < 0 || y + half > view->contentSize().height)
      view->setOffset(view->contentSize().height / 2 - button->positionY());
    Vec2 at = centreOf(button);
    engine.director.touchDown(0, at);
    engine.director.frame(1.0f / 60);
    engine.director.touchUp(0, at);
  }
  // Takes the armed tool up from `icon` and strokes its tip along the scene
  // layer's points `from` to `to` (offset: from the finger to the tip).
  void paint(const char* icon, Vec2 offset, Vec2 from, Vec2 to) {
    engine.director.touchDown(0, centreOf(named(icon)));
    for (float k = 0; k <= 1.0f; k += 0.125f) {
      Vec2 tip{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
      engine.director.touchMove(0, onFrame(scene, tip - offset));
    }
    engine.director.touchUp(0, onFrame(scene, to - offset));
    engine.director.frame(1.0f / 60);
  }
  int childrenNamed(const char* name) const {
    int n = 0;
    for (const Node* child : scene->children()) n += child->name() == name;
    return n;
  }
  std::string hintTarget() const { return hint && hint->target() ? hint->target()->name() : ""; }

  testing_support::NullEngine engine;
  makeUp* scene = nullptr;
  IdleHint* hint = nullptr;
};

// Painting each colour all over: the tool's icon, the offset from the finger
// to its tip, and a stroke over every spot of its area.
struct Stroke {
  const char* icon;
  Vec2 offset, from, to;
};
constexpr Stroke kEyeShadowStroke{"eyeShadowIcon", {-20, 117}, {268, 664}, {500, 664}};
constexpr Stroke kLipstickStroke{"lipstickIcon", {-5, 180}, {350, 473}, {414, 473}};
constexpr Stroke kBlushStroke{"blushIcon", {5, 30}, {278, 532}, {488, 532}};

TEST_F(MakeUpGuide, AChosenColourShowsOnItsBrushAndItsIconAtOnceAndTheBrushInvitesTheFinger) {
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(hint, nullptr);
  struct Case {
    int page;
    const char* icon;
    int strip, thumbnail;
    const char* brush;
    const char* thumbPicture;
    int panX, panY;  // a spot of the thumbnail's pan, in its picture
  };
  const Case cases[] = {
      {2, "eyeShadowIcon", 4, 408, "eyeShadowBrush", "eyesadow_thumb_8.png", 83, 62},
      {3, "blushIcon", 5, 509, "blushBrush", "blush_thumb_9.png", 81, 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brush);
    const std::string brushIcon = std::string(c.brush) + "Icon";
    for (const std::string& tool : {std::string(c.brush), brushIcon})
      EXPECT_FALSE(named(tool + "Colour")->visible()) << "no colour before one is chosen";
    choose(c.page, c.icon, c.strip, c.thumbnail);
    auto thumb = picture(c.thumbPicture);
    ASSERT_TRUE(thumb);
    const uint8_t* pan = thumb->at(c.panX, c.panY);
    for (const std::string& tool : {std::string(c.brush), brushIcon}) {
      Node* dab = named(tool + "Colour");
      ASSERT_NE(dab, nullptr) << tool;
      EXPECT_TRUE(dab->visible()) << tool;
      EXPECT_EQ(dab->parent(), named(tool));
      const Color3B colour = dab->color();
      const int shown[3] = {colour.r, colour.g, colour.b};
      for (int ch = 0; ch < 3; ++ch) EXPECT_LE(std::abs(shown[ch] - pan[ch]), 24) << tool << ": the thumbnail's colour";
    }
    EXPECT_EQ(hintTarget(), brushIcon);
    engine.director.frame(1.0f / 60);
    EXPECT_TRUE(hint->showing());
    EXPECT_NE(named(brushIcon)->rotation(), 0) << "the brush invites the finger";
  }
}

TEST_F(MakeUpGuide, TheHintFollowsTheProgressRewardsEachPageAndTheEndCelebratesBeforeTheNextButtonInvites) {
  ASSERT_NE(hint, nullptr);
  // A hint starts after the idle time and a touch ends it at once.
  EXPECT_EQ(hintTarget(), "eyeColourIcon");
  Node* icon = named("eyeColourIcon");
  const float restX = icon->scaleX();
  wait(2.8f);  // 3.4 s since the scene opened
  EXPECT_FALSE(hint->showing());
  wait(0.8f);
  ASSERT_TRUE(hint->showing());
  engine.director.touchDown(0, {20, 500});
  EXPECT_FALSE(hint->showing());
  EXPECT_EQ(icon->rotation(), 0);
  EXPECT_EQ(icon->scaleX(), restX);
  engine.director.touchUp(0, {20, 500});

  struct Step {
    const char* what;
    int page;
    const char* icon;
    int strip, thumbnail;  // 0: paints `stroke` instead
    const Stroke* stroke;
    const char* next;  // the hint's target after it
    int rewards;       // reward bursts on screen after it
  };
  const Step steps[] = {
      {"eye colour", 1, "eyeColourIcon", 1, 107, nullptr, "hairIcon", 0},
      {"hair: page 1 done", 1, "hairIcon", 2, 209, nullptr, "arrowNext", 1},
      {"eye shadow chosen", 2, "eyeShadowIcon", 4, 408, nullptr, "eyeShadowBrushIcon", 0},
      {"eye shadow painted all over", 2, nullptr, 0, 0, &kEyeShadowStroke, "eyelashIcon", 1},
      {"eyelashes: page 2 done", 2, "eyelashIcon", 3, 308, nullptr, "arrowNext", 1},
      {"lipstick chosen", 3, "lipstickIcon", 6, 608, nullptr, "lipstickIcon", 0},
      {"lipstick painted all over", 3, nullptr, 0, 0, &kLipstickStroke, "blushIcon", 1},
      {"blush chosen", 3, "blushIcon", 5, 509, nullptr, "blushBrushIcon", 0},
      {"blush painted all over: page 3 done", 3, nullptr, 0, 0, &kBlushStroke, "arrowNext", 1},
      {"earrings", 4, "earringIcon", 7, 708, nullptr, "necklaceIcon", 0},
      {"necklace: everything done", 4, "necklaceIcon", 8, 808, nullptr, "nextButton", 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.stroke) {
      turnTo(step.page);
      paint(step.stroke->icon, step.stroke->offset, step.stroke->from, step.stroke->to);
    } else {
      choose(step.page, step.icon, step.strip, step.thumbnail);
    }
    EXPECT_EQ(hintTarget(), step.next);
    EXPECT_EQ(childrenNamed("rewardBurst"), step.rewards);
    wait(1.5f);  // every burst ends and is removed
    EXPECT_EQ(childrenNamed("rewardBurst") + childrenNamed("burst"), 0);
  }
  // The next button waits for the confetti, then wiggles.
  Node* next = named("nextButton");
  EXPECT_EQ(next->rotation(), 0);
  wait(0.2f);
  EXPECT_TRUE(hint->showing());
  EXPECT_NE(next->rotation(), 0);
}

TEST_F(MakeUpGuide, OnlyTheColoursPaintedAreHandedToTheDressUp) {
  choose(3, "blushIcon", 5, 509);
  turnTo(3);
  paint(kBlushStroke.icon, kBlushStroke.offset, kBlushStroke.from, kBlushStroke.to);
  choose(3, "blushIcon", 5, 508);  // chosen after, never painted
  choose(3, "lipstickIcon", 6, 608);
  choose(2, "eyeShadowIcon", 4, 408);
  ASSERT_EQ(faceshadow, 8);
  tap("nextButton");
  Node* dress = engine.director.runningScene()->children().front();
  ASSERT_EQ(engine.director.runningScene()->screenName(), "DressUP");
  EXPECT_EQ(faceshadow, 9);
  EXPECT_EQ(eyeShadow, 0);
  EXPECT_EQ(lips, 11);
  struct Shown {
    const char* name;
    const char* file;
    bool visible;
  };
  const Shown look[] = {{"blushSprite", "blush_dressup_9.png", true},
                        {"eyeShadowSprite", "eyesadow_dressup_1.png", false},
                        {"lipsSprite", "lipstic_dressup_11.png", true}};
  for (const Shown& s : look) {
    auto* sprite = dynamic_cast<Sprite*>(dress->findByName(s.name));
    ASSERT_NE(sprite, nullptr) << s.name;
    EXPECT_EQ(sprite->pictureName(), s.file) << s.name;
    EXPECT_EQ(sprite->visible(), s.visible) << s.name;
  }
}

// What the none tile (item 0 of each strip) leaves on the girl, and hands to the dress-up.
struct TakenOff {
  int page;
  const char* icon;
  int strip, item;
  int32_t* selection;
  int32_t none;
  const char* sprite;
  const char* picture;  // the sprite's numbered picture; null: a painted colour, hidden when taken off
  const Stroke* stroke = nullptr;
};
const TakenOff kTakenOff[] = {
    {1, "eyeColourIcon", 1, 3, &eyeBallNo, 1, "eyeballSprite", "eyeball_main_%d.png"},
    {1, "hairIcon", 2, 3, &hair, 2, "hairSprite", "main_hair_%d.png"},
    {2, "eyelashIcon", 3, 3, &eyeLesh, 11, "eyelashSprite", "eyelesh_makeup_%d.png"},
    {4, "earringIcon", 7, 3, &earring1, 11, "earringSprite", "makeup_earring_%d.png"},
    {4, "necklaceIcon", 8, 3, &nackless1, 11, "necklaceSprite", "nacklece_makeup_%d.png"},
    {2, "eyeShadowIcon", 4, 3, &eyeShadow, 0, "eyeShadowSprite", nullptr, &kEyeShadowStroke},
    {3, "blushIcon", 5, 3, &faceshadow, 0, "blushSprite", nullptr, &kBlushStroke},
    {3, "lipstickIcon", 6, 8, &lips, 11, "lipsSprite", "lipstic_makeup_%d.png", &kLipstickStroke},
};

std::string numbered(const char* pattern, int n) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, n);
  return name;
}

// The none tile is the first tile of every strip: wholly in sight above all
// its items as the strip opens, and it takes each choice off again.
TEST_F(MakeUpGuide, TheNoneTileTakesEachChoiceOffAndTheDressUpGetsTheGirlWithoutIt) {
  for (const TakenOff& c : kTakenOff) {
    SCOPED_TRACE(c.sprite);
    auto* sprite = dynamic_cast<Sprite*>(named(c.sprite));
    ASSERT_NE(sprite, nullptr);
    ScrollView* view = open(c.page, c.icon, c.strip);
    Node* none = view->innerContainer()->childByTag(100 * c.strip);
    ASSERT_NE(none, nullptr);
    const Rect window = view->worldBox(), tile = none->worldBox();
    EXPECT_TRUE(window.contains({tile.minX(), tile.minY()}) && window.contains({tile.maxX(), tile.maxY()}))
        << "the none tile is in sight as the strip opens";
    for (const Node* item : view->innerContainer()->children())
      if (item != none && item->tag() / 100 == c.strip) {
        EXPECT_GT(tile.midY(), item->worldBox().midY()) << "above item " << item->tag();
      }
    const int tag = 100 * c.strip + c.item;
    pick(view, tag);
    if (c.stroke) paint(c.stroke->icon, c.stroke->offset, c.stroke->from, c.stroke->to);
    ASSERT_EQ(*c.selection, c.item);
    if (c.picture) {
      EXPECT_EQ(sprite->pictureName(), numbered(c.picture, c.item));
    }
    EXPECT_TRUE(sprite->visible());

    choose(c.page, c.icon, c.strip, 100 * c.strip);
    EXPECT_EQ(*c.selection, c.none);
    if (c.picture) {
      EXPECT_EQ(sprite->pictureName(), numbered(c.picture, c.none));
    } else {
      EXPECT_FALSE(sprite->visible());
    }
  }
  EXPECT_EQ(engine.director.store().getInt("LipsNo", -1), 11) << "the store forgets the lipstick too";
  tap("nextButton");
  ASSERT_EQ(engine.director.runningScene()->screenName(), "DressUP");
  for (const TakenOff& c : kTakenOff) EXPECT_EQ(*c.selection, c.none) << c.sprite;
  Node* dress = engine.director.runningScene()->children().front();
  const std::pair<const char*, const char*> shown[] = {{"eyelashSprite", "eyelesh_dressup_11.png"},
                                                       {"earringSprite", "dressup_earring_11.png"},
                                                       {"hairSprite", "dressup_hair_2.png"}};
  for (const auto& [name, file] : shown) {
    auto* sprite = dynamic_cast<Sprite*>(dress->findByName(name));
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_EQ(sprite->pictureName(), file);
  }
}

// The cotton pad wipes every painted colour off, but only when a touch goes
// down and up on it with empty hands: a tool dragged onto it and let go there
// is only put back. It answers a finger 50 points from its middle.
TEST_F(MakeUpGuide, TheCottonPadWipesEveryPaintedColourOffOnlyWhenTappedWithEmptyHands) {
  for (const Stroke* stroke : {&kLipstickStroke, &kBlushStroke}) {
    choose(3, stroke->icon, stroke == &kLipstickStroke ? 6 : 5, stroke == &kLipstickStroke ? 608 : 509);
    paint(stroke->icon, stroke->offset, stroke->from, stroke->to);
  }
  choose(2, "eyeShadowIcon", 4, 408);
  paint(kEyeShadowStroke.icon, kEyeShadowStroke.offset, kEyeShadowStroke.from, kEyeShadowStroke.to);
  ASSERT_EQ(lips, 8);
  ASSERT_EQ(faceshadow, 9);
  ASSERT_EQ(eyeShadow, 8);

  choose(2, "eyeShadowIcon", 4, 405);
  engine.director.touchDown(0, centreOf(named("eyeShadowIcon")));
  engine.director.touchMove(0, centreOf(scene->cleanFaceButton) + Vec2{0, -40});
  engine.director.touchMove(0, centreOf(scene->cleanFaceButton));
  engine.director.touchUp(0, centreOf(scene->cleanFaceButton));
  engine.director.frame(1.0f / 60);
  EXPECT_EQ(scene->activeTool, makeUp::kNoTool) << "the brush was put back";
  EXPECT_EQ(faceshadow, 9) << "a tool let go on the pad wipes nothing";
  EXPECT_TRUE(named("blushSprite")->visible());

  const int burstsBefore = childrenNamed("burst");
  tap("cleanFaceButton", {0, 50});
  EXPECT_EQ(lips, 11);
  EXPECT_EQ(faceshadow, 0);
  EXPECT_EQ(eyeShadow, 0);
  EXPECT_FALSE(named("blushSprite")->visible());
  EXPECT_FALSE(named("eyeShadowSprite")->visible());
  EXPECT_EQ(dynamic_cast<Sprite*>(named("lipsSprite"))->pictureName(), "lipstic_makeup_11.png");
  EXPECT_EQ(childrenNamed("burst"), burstsBefore + 1) << "a sparkle on the clean face";
  tap("nextButton");
  ASSERT_EQ(engine.director.runningScene()->screenName(), "DressUP");
  EXPECT_EQ(lips, 11);
  EXPECT_EQ(faceshadow, 0);
  EXPECT_EQ(eyeShadow, 0);
}

// The page arrows answer a finger 50 points from their middle, towards the
// screen's middle, where their pictures end.
TEST_F(MakeUpGuide, ThePageArrowsAnswerAFingerBesideThem) {
  tap("arrowNext", {-50, 0});
  wait(0.7f);
  EXPECT_EQ(scene->pageNo, 2);
  tap("arrowPrev", {50, 0});
  wait(0.7f);
  EXPECT_EQ(scene->pageNo, 1);
}

class MakeUpNecklace : public MakeUpGuide, public ::testing::WithParamInterface<bool> {
 protected:
  MakeUpNecklace() : MakeUpGuide(GetParam()) {}
};

// Every pendant hangs above the top of the tool panel, measured where the
// pictures are opaque, so no part of it is hidden behind the panel.
TEST_P(MakeUpNecklace, EveryPendantClearsTheToolPanel) {
  auto* necklace = dynamic_cast<Sprite*>(named("necklaceSprite"));
  auto* panel = dynamic_cast<Sprite*>(named("toolPanel"));
  ASSERT_TRUE(necklace && panel);
  auto panelPicture = picture(panel->pictureName());
  ASSERT_TRUE(panelPicture);
  const float scale = panelPicture->width / panel->contentSize().width;  // texels a point
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    const std::string file = "nacklece_makeup_" + std::to_string(n) + ".png";
    necklace->setPicture(file);
    auto art = picture(file);
    ASSERT_TRUE(art);
    int lowest = -1, atX = 0;  // the lowest opaque row, from the top
    for (int y = 0; y < art->height; ++y)
      for (int x = 0; x < art->width; ++x)
        if (art->at(x, y)[3] > 40 && y > lowest) lowest = y, atX = x;
    ASSERT_GE(lowest, 0);
    const float ppt = art->width / necklace->contentSize().width;
    Vec2 pendant = onFrame(necklace, {atX / ppt, (art->height - 1 - lowest) / ppt});
    // The panel's first opaque row in the same column.
    Vec2 inPanel = panel->convertToNodeSpace(necklace->convertToWorldSpace({atX / ppt, 0}));
    const int column = static_cast<int>(inPanel.x * scale);
    int top = 0;
    while (top < panelPicture->height && panelPicture->at(column, top)[3] < 128) ++top;
    Vec2 panelTop = onFrame(panel, {inPanel.x, (panelPicture->height - 1 - top) / scale});
    EXPECT_LT(pendant.y, panelTop.y) << "pendant at frame y " << pendant.y << ", panel top " << panelTop.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, MakeUpNecklace, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "phone_9x16" : "tablet_3x4"); });

}  // namespace

// Only the strip on screen holds its thumbnails: a parked strip's buttons
// show nothing and the cache forgets their pictures (at 2x, where each has a
// texture of its own); a strip that opens shows them at once, and a choice
// from it still dresses the girl.
TEST_F(MakeUpGuide, OnlyTheStripOnScreenHoldsItsThumbnails) {
  engine.director.usePictureSet(2);
  engine.director.replaceScene(makeUp::createScene());
  wait(0.6f);
  scene = dynamic_cast<makeUp*>(engine.director.runningScene()->children().front());
  ASSERT_NE(scene, nullptr);
  TextureCache& textures = engine.director.textures();
  auto thumbnail = [&](int strip, int i) {
    return dynamic_cast<Button*>(scene->itemStrip(strip)->findByName(numberedName("itemButton", itemTag(strip, i))));
  };
  auto shows = [&](int strip, const char* pattern) {
    for (int i = 1; i <= 10; ++i) {
      Button* button = thumbnail(strip, i);
      if (!button || button->normalPicture() != numberedPicture(pattern, i) || button->contentSize().width <= 0)
        return false;
    }
    return true;
  };
  auto showsNone = [&](int strip) {
    for (int i = 1; i <= 10; ++i)
      if (!thumbnail(strip, i) || !thumbnail(strip, i)->normalPicture().empty()) return false;
    return true;
  };
  EXPECT_TRUE(shows(1, "eyeball_thumb_%d.png")) << "the eye colours are on screen at the start";
  for (int strip = 2; strip <= makeUp::kCategoryCount; ++strip) EXPECT_TRUE(showsNone(strip)) << "strip " << strip;
  EXPECT_EQ(textures.find("hair_thumb_3.png"), nullptr);

  ScrollView* hairStrip = open(1, "hairIcon", 2);
  EXPECT_TRUE(shows(2, "hair_thumb_%d.png"));
  EXPECT_TRUE(showsNone(1));
  pick(hairStrip, itemTag(2, 3));
  EXPECT_EQ(scene->findByName("hairSprite")->fileName(), "main_hair_3.png");

  open(1, "eyeColourIcon", 1);
  EXPECT_TRUE(shows(1, "eyeball_thumb_%d.png"));
  EXPECT_TRUE(showsNone(2));
  EXPECT_EQ(textures.find("hair_thumb_3.png"), nullptr) << "a parked strip's pictures are forgotten";
}
