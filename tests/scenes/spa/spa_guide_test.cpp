// The spa guiding and rewarding the child, in process on the null backend:
// the hint points at the tool each step needs and at the arrow once a page
// is done, a treatment done brings the reward and the smile, the last page
// the celebration and the leave button's invitation; the shared picture
// leaves the panel out and keeps her look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/core/events.h"
#include "engine/core/file_system.h"
#include "engine/ui/menu.h"
#include "host/host_application.h"
#include "host/host_bridge.h"
#include "scenes/activity/guide.h"
#include "scenes/menus/setting_panel.h"
#include "scenes/spa/spa.h"
#include "tests/scenes/spa/spa_session.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/pictures.h"

using namespace engine;

namespace {

// A spa at 768 x 1024, where the spa layer's points are the design points
// and the tool layer lies at 0.
struct SpaInProcess {
  testing_support::NullEngine engine;
  Spa* spa = nullptr;
  std::vector<std::string> played;

  explicit SpaInProcess(bool withSmile = true) {
    resetSharedGameState();
    files().setAssetRoot(withSmile ? std::string(SALON_SOURCE_DIR) + "/assets" : assetsWithoutTheSmile());
    if (withSmile) engine.director.textures().fromImage("spa_smile.png", testing_support::solid(60, 24, 200, 60, 80));
    setEventObserver([this](const std::string& json) {
      const std::string key = "\"file\":\"";
      if (json.find("\"op\":\"play\"") == std::string::npos) return;
      auto at = json.find(key);
      if (at != std::string::npos)
        played.push_back(json.substr(at + key.size(), json.find('"', at + key.size()) - at - key.size()));
    });
    open();
  }
  // A new visit to the spa, the game state as it is.
  void open() {
    Scene* scene = Spa::createScene();
    spa = static_cast<Spa*>(scene->children().front());
    engine.director.runWithScene(scene);
    frames(0.6f);
  }
  // The back key, then the spa again from the selection.
  void leaveAndComeBack() {
    engine.director.keyReleased(KeyCode::Back);
    frames(0.1f);
    open();
  }
  ~SpaInProcess() {
    setEventObserver({});
    resetSharedGameState();
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
  }
  // The game's assets, linked into a scratch folder, all but the smile.
  std::string assetsWithoutTheSmile() {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(SALON_SOURCE_DIR) / "assets";
    scratch = fs::temp_directory_path() / ("salon-no-smile-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "images");
    for (const auto& entry : fs::directory_iterator(assets))
      if (entry.path().filename() != "images") fs::create_symlink(entry.path(), scratch / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(assets / "images"))
      if (entry.path().filename() != "spa_smile.png")
        fs::create_symlink(entry.path(), scratch / "images" / entry.path().filename());
    return scratch.string();
  }
  std::filesystem::path scratch;
  Vec2 px(Vec2 p) const { return {p.x, 1024 - p.y}; }
  void down(Vec2 p) { engine.director.touchDown(0, px(p)); }
  void move(Vec2 p) { engine.director.touchMove(0, px(p)); }
  void up(Vec2 p) { engine.director.touchUp(0, px(p)); }
  void frames(float seconds) {
    for (float t = 0; t < seconds; t += 1 / 60.0f) engine.director.frame(1 / 60.0f);
  }
  Node* node(const std::string& name) { return spa->findByName(name); }
  std::string screenType() const {
    const Scene* scene = engine.director.runningScene();
    return scene && !scene->children().empty() ? scene->children().front()->typeName() : "";
  }
  IdleHint* hint() { return static_cast<IdleHint*>(spa->childByName("idleHint")); }
  std::string target() { return hint() && hint()->target() ? hint()->target()->name() : ""; }
  int count(const std::string& file) const {
    int n = 0;
    for (const std::string& f : played) n += f == file;
    return n;
  }
  void tapArrowNext() {
    down({738, 240});
    up({738, 240});
    frames(0.9f);
  }
  // Drags from `from` through `path`, then lifts the finger where it ends.
  void drag(Vec2 from, const std::vector<Vec2>& path) {
    down(from);
    for (Vec2 p : path) move(p);
    up(path.empty() ? from : path.back());
  }
};

// The spa session's zigzag over the face, lowered by `dy`.
std::vector<Vec2> faceRaster(float dy = 0) {
  std::vector<Vec2> path;
  for (spa_test::Point p : spa_test::faceRaster(dy)) path.push_back({p.x, p.y});
  return path;
}

std::vector<Vec2> towelRubs(int n) {
  std::vector<Vec2> path;
  for (int i = 0; i < n; ++i) path.push_back({i % 2 ? 380.0f : 390.0f, 560});
  return path;
}

TEST(SpaGuide, TheHintFollowsEachStepToTheArrowAndTheLastPageEndsInACelebration) {
  SpaInProcess s;
  ASSERT_NE(s.hint(), nullptr);
  Node* sponge = s.node("sponge");
  const float rotation = sponge->rotation(), scale = sponge->scaleX();
  EXPECT_EQ(s.target(), "sponge");
  s.frames(3.2f);
  EXPECT_FALSE(s.hint()->showing()) << "no hint before the idle time";
  s.frames(0.5f);
  ASSERT_TRUE(s.hint()->showing());
  EXPECT_TRUE(sponge->rotation() != rotation || sponge->scaleX() != scale) << "the sponge wiggles";
  s.down({600, 400});
  EXPECT_FALSE(s.hint()->showing());
  EXPECT_EQ(sponge->rotation(), rotation);
  EXPECT_EQ(sponge->scaleX(), scale);
  s.up({600, 400});

  // Each treatment done moves the hint on and rewards her: a bigger burst and the smile.
  struct Step {
    const char* name;
    Vec2 pick;
    std::vector<Vec2> path;
    const char* next;
  };
  const Step page1[] = {{"foam", {170, 230}, faceRaster(), "showerHead"},
                        {"rinse", {410, 150}, faceRaster(150), "towel"},
                        {"dry", {625, 146}, towelRubs(221), "arrowNext"}};
  Node* smile = s.node("smile");
  ASSERT_NE(smile, nullptr);
  EXPECT_NEAR(smile->positionX(), 386, 1e-3) << "on the lips";
  EXPECT_NEAR(smile->positionY(), 474, 1e-3);
  for (const Step& step : page1) {
    SCOPED_TRACE(step.name);
    EXPECT_FALSE(smile->visible());
    s.played.clear();
    s.drag(step.pick, step.path);
    EXPECT_EQ(s.target(), step.next);
    EXPECT_EQ(s.count("dianti2.mp3"), 1) << "the chime";
    EXPECT_NE(s.node("rewardBurst"), nullptr);
    s.frames(0.1f);
    EXPECT_TRUE(smile->visible()) << "she smiles";
    s.frames(0.8f);
    EXPECT_TRUE(s.hint()->showing()) << "the next one is invited";
    s.frames(1.0f);
  }
  EXPECT_FALSE(smile->visible()) << "for a moment only";
  s.frames(4);
  EXPECT_TRUE(s.hint()->showing());
  EXPECT_EQ(s.target(), "arrowNext");

  s.tapArrowNext();
  EXPECT_EQ(s.target(), "brush2") << "a new page starts from its first step";
  for (int page = 3; page <= 5; ++page) s.tapArrowNext();
  ASSERT_EQ(s.spa->findByName("cucumber1")->tag(), 0);
  EXPECT_EQ(s.target(), "cucumber1");
  s.drag({161, 200}, {{305, 640}});
  EXPECT_EQ(s.target(), "cucumber2") << "the slice still on the plate";
  s.frames(0.5f);
  s.drag({261, 200}, {{466, 640}});
  EXPECT_EQ(s.target(), "steamerThumb");
  // The steam blows the slices off, then wets the face until the drops are full.
  std::vector<Vec2> steam = {{384, 600}};
  for (int i = 0; i < 260; ++i) steam.push_back({i % 2 ? 600.0f : 610.0f, 300});
  s.drag({440, 210}, steam);
  EXPECT_EQ(s.target(), "towel");
  s.frames(1.5f);
  s.played.clear();
  s.drag({652, 146}, towelRubs(226));
  EXPECT_EQ(s.target(), "nextButton");
  EXPECT_EQ(s.count("wow_its_amazing.mp3"), 1) << "the celebration's praise";
  EXPECT_EQ(s.count("awesome.mp3"), 0) << "instead of the towel's voice";
  s.frames(1.5f);
  EXPECT_FALSE(s.hint()->showing()) << "the celebration first";
  s.frames(1.0f);
  EXPECT_TRUE(s.hint()->showing()) << "then the leave button is invited";

  s.leaveAndComeBack();
  EXPECT_EQ(s.target(), "sponge") << "a finished spa starts fresh";
  EXPECT_EQ(s.node("dust")->opacity(), 255);
}

// Left unfinished, the spa opens again on her page with its finished
// treatments done and the earlier pages' work still on her face.
TEST(SpaGuide, LeftUnfinishedTheSpaOpensAgainOnHerPageWithItsWorkDone) {
  SpaInProcess s;
  s.drag({170, 230}, faceRaster());
  s.drag({410, 150}, faceRaster(150));
  s.drag({625, 146}, towelRubs(221));
  ASSERT_EQ(s.target(), "arrowNext");
  s.tapArrowNext();
  std::vector<Vec2> brush;
  for (Vec2 p : faceRaster(59)) brush.push_back({p.x + 10, p.y});
  s.drag({170, 200}, brush);
  s.frames(0.5f);
  s.drag(s.node("showerHead")->position(), faceRaster(150));
  ASSERT_EQ(s.target(), "towel") << "the mask painted and rinsed off";
  s.frames(2);

  s.leaveAndComeBack();
  ASSERT_EQ(s.screenType(), "Spa");
  EXPECT_EQ(s.target(), "towel") << "page 2, the mask and the rinse done";
  EXPECT_LT(s.node("brush2")->positionX(), 768) << "page 2's tools lie on the panel";
  EXPECT_EQ(s.node("arrowPrev")->opacity(), 255);
  EXPECT_EQ(s.node("dust")->opacity(), 0) << "page 1 cleaned her face";
  EXPECT_EQ(s.node("waterDrop[1]")->opacity(), 250) << "still wet from the rinse";
  s.frames(0.5f);
  s.drag(s.node("towel")->position(), towelRubs(221));
  EXPECT_EQ(s.target(), "arrowNext") << "the towel finishes the kept page";

  // Leaving a page with nothing finished on it still keeps the page.
  s.tapArrowNext();
  s.leaveAndComeBack();
  EXPECT_EQ(s.target(), "brush1");
}

TEST(SpaGuide, WithoutTheSmilePictureTheSpaIsBuiltAndStillRewards) {
  SpaInProcess s(false);
  EXPECT_EQ(s.node("smile"), nullptr);
  s.drag({170, 230}, faceRaster());
  EXPECT_EQ(s.target(), "showerHead");
  EXPECT_EQ(s.count("awesome.mp3"), 1);
}

struct Launched : host::HostApplication {
  bool didFinishLaunching() override { return true; }
};

// Notes which of the spa's nodes show when the share sheet is asked for.
struct ShareWatcher : host::HostBridge {
  Spa* spa = nullptr;
  std::vector<std::string> names;
  std::map<std::string, bool> showing;
  bool callStaticVoid(const char*, const char* method, const char*) override {
    if (std::string(method) != "ShowShareDailog") return true;
    for (const std::string& name : names) showing[name] = spa->findByName(name)->visible();
    return true;
  }
  std::optional<bool> callStaticBoolean(const char*, const char*, const char*) override { return false; }
};

TEST(SpaGuide, TheSharedPictureLeavesThePanelOutAndKeepsHerLookWithASliceOnHerEye) {
  SpaInProcess s;
  for (int page = 2; page <= 5; ++page) s.tapArrowNext();
  s.drag({161, 200}, {{305, 640}});
  ASSERT_EQ(s.node("cucumber1")->tag(), 1) << "the slice lies on her eye";
  Launched app;
  ShareWatcher watcher;
  watcher.spa = s.spa;
  const std::map<std::string, bool> atShare = {
      {"toolPanel", false}, {"arrowNext", false}, {"arrowPrev", false},    {"nextButton", false},
      {"plate", false},     {"cucumber2", false}, {"steamerThumb", false}, {"towel", false},
      {"character", true},  {"hairTowel", true},  {"cucumber1", true},
  };
  for (const auto& [name, shown] : atShare) watcher.names.push_back(name);
  const std::string oldWritable = files().writableDir();
  files().setWritableDir(testing::TempDir() + "spa_share");
  host::setHostBridge(&watcher);
  s.spa->settingPanel->menuItemFunction(s.spa->settingPanel->shareItem);
  host::setHostBridge(nullptr);
  if (!oldWritable.empty()) files().setWritableDir(oldWritable);
  EXPECT_EQ(watcher.showing, atShare);
  for (const auto& [name, shown] : atShare) EXPECT_TRUE(s.node(name)->visible()) << name << " is back after";
}

}  // namespace
