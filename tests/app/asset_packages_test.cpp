// The browser fetches each screen's files in a package of its own while the
// child plays (tools/web/scene_assets.txt, read by the web build). Each screen
// is built here in process and run for a while with every asset it opens
// noted: an opened file missing from its package and every earlier one would
// be a missing picture in the browser. SALON_RECORD_SCENE_ASSETS=1 writes the
// list afresh from the same sessions.
#include "app/asset_packages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "app/game_state.h"
#include "app/navigation.h"
#include "app/screen_shape.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kList = std::string(SALON_SOURCE_DIR) + "/tools/web/scene_assets.txt";

// The asset folders by bare name, noting every name the game asks about.
class NotingSource final : public engine::AssetSource {
 public:
  explicit NotingSource(const fs::path& root) {
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file()) paths_.emplace(fs::relative(e.path(), root).string(), e.path().string());
    for (const auto& [rel, path] : std::map<std::string, std::string>(paths_)) {
      const std::string dir = fs::path(rel).parent_path().string();
      if (!engine::FileSystem::isPictureSetFolder(dir)) paths_.emplace(fs::path(rel).filename().string(), path);
    }
  }
  std::optional<std::vector<unsigned char>> read(const std::string& name) const override {
    auto path = find(name);
    return path ? engine::FileSystem::readFile(*path) : std::nullopt;
  }
  bool contains(const std::string& name) const override { return find(name).has_value(); }
  std::optional<std::string> path(const std::string& name) const override { return find(name); }

  mutable std::set<std::string> opened;

 private:
  std::optional<std::string> find(const std::string& name) const {
    auto it = paths_.find(name);
    if (it == paths_.end()) return std::nullopt;
    opened.insert(fs::path(name).filename().string());
    return it->second;
  }
  std::map<std::string, std::string> paths_;
};

constexpr Destination kScreens[] = {Destination::Title,  Destination::Selection, Destination::Spa,
                                    Destination::MakeUp, Destination::DressUp,   Destination::Gallery};

// What each screen opens while it is built and runs for a few seconds, on
// the design's frame and on a tall phone's (which shows the tall backdrops),
// and the music playing then: a track waits for its file, so it may come in
// the package fetched after its screen's.
struct Opened {
  std::map<Destination, std::set<std::string>> files;
  std::map<Destination, std::set<std::string>> music;
};

// The package fetched after `to`'s, or its own when none follows.
const std::string& nextPackage(Destination to) {
  const auto& order = packageOrder();
  for (size_t i = 0; i + 1 < order.size(); ++i)
    if (order[i] == packageOf(to)) return order[i + 1];
  return packageOf(to);
}

Opened openedByScreen() {
  auto source = std::make_shared<NotingSource>(fs::path(SALON_SOURCE_DIR) / "assets");
  const std::string oldRoot = engine::files().assetRoot();
  engine::files().setAssetSource(source);
  engine::setLogToStderr(false);
  Opened opened;
  for (auto [width, height] : {std::pair{768, 1024}, std::pair{720, 1280}}) {
    testing_support::NullEngine engine(width, height);
    resetSharedGameState();
    source->opened.clear();
    // The title as the game starts, with what the launch opens (the music).
    GameApp app;
    if (!app.didFinishLaunching()) break;
    for (Destination to : kScreens) {
      if (to != Destination::Title) {
        source->opened.clear();
        engine.director.replaceScene(buildScene(to));
      }
      for (int i = 0; i < 240; ++i) engine.director.frame(1.0f / 60);
      const std::string& music = engine.director.audio().musicName();
      if (!music.empty() && source->opened.erase(music)) opened.music[to].insert(music);
      opened.files[to].insert(source->opened.begin(), source->opened.end());
      // Shown over the title while the selection's package comes.
      if (to == Destination::Title) opened.files[to].insert(packageWaitPicture());
    }
  }
  engine::setLogToStderr(true);
  engine::files().setAssetSource(nullptr);
  engine::files().setAssetRoot(oldRoot);
  resetSharedGameState();
  resetScreenShape();
  return opened;
}

// "[package]" lines, then one file a line; '#' starts a comment.
std::map<std::string, std::set<std::string>> readList() {
  std::map<std::string, std::set<std::string>> packages;
  std::ifstream in(kList);
  std::string line, current;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = line.substr(1, line.size() - 2);
      packages[current];
    } else {
      packages[current].insert(line);
    }
  }
  return packages;
}

void writeList(const Opened& opened) {
  std::ofstream out(kList);
  out << "# Written by salon_tests (SALON_RECORD_SCENE_ASSETS=1, AssetPackages.*): the files each\n"
         "# screen opened, under the first package in fetching order that needs them. The web\n"
         "# build puts every other asset into a package by its family (tools/web/packages.py).\n";
  std::set<std::string> earlier;
  for (const std::string& package : packageOrder()) {
    out << "[" << package << "]\n";
    std::set<std::string> files;
    for (const auto& [to, names] : opened.files)
      if (packageOf(to) == package) files.insert(names.begin(), names.end());
    for (const auto& [to, names] : opened.music)
      if (nextPackage(to) == package) files.insert(names.begin(), names.end());
    for (const std::string& f : files)
      if (earlier.insert(f).second) out << f << "\n";
  }
}

}  // namespace

TEST(AssetPackages, EveryScreenOpensOnlyFilesOfItsPackageOrAnEarlierOne) {
  const Opened opened = openedByScreen();
  ASSERT_FALSE(opened.files.at(Destination::Title).empty())
      << "the title opened no file: the noting source is not used";
  ASSERT_TRUE(opened.music.count(Destination::Title)) << "the launch asks for its music";
  if (std::getenv("SALON_RECORD_SCENE_ASSETS")) writeList(opened);
  const auto packages = readList();
  ASSERT_FALSE(packages.empty()) << kList;
  // Up to and including `last`, in fetching order.
  auto filesUpTo = [&](const std::string& last) {
    std::set<std::string> files;
    for (const std::string& p : packageOrder()) {
      if (auto it = packages.find(p); it != packages.end()) files.insert(it->second.begin(), it->second.end());
      if (p == last) break;
    }
    return files;
  };
  for (Destination to : kScreens) {
    const std::set<std::string> allowed = filesUpTo(packageOf(to));
    for (const std::string& f : opened.files.at(to))
      EXPECT_TRUE(allowed.count(f)) << packageOf(to) << " screen opens " << f
                                    << ", in no package fetched before it (SALON_RECORD_SCENE_ASSETS=1 records afresh)";
    const std::set<std::string> soon = filesUpTo(nextPackage(to));
    if (!opened.music.count(to)) continue;
    for (const std::string& f : opened.music.at(to))
      EXPECT_TRUE(soon.count(f)) << packageOf(to) << " screen plays " << f << ", in no package fetched by the next one";
  }
}

TEST(AssetPackages, TheListNamesThePackagesInTheGamesFetchingOrder) {
  // The web build takes the order from the list, the game from packageOrder().
  std::ifstream in(kList);
  std::vector<std::string> listed;
  for (std::string line; std::getline(in, line);)
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') listed.push_back(line.substr(1, line.size() - 2));
  EXPECT_EQ(listed, packageOrder()) << "SALON_RECORD_SCENE_ASSETS=1 records the list afresh";
}

TEST(AssetPackages, EachScreenWaitsForItsOwnPackageAndTheEarlierOnes) {
  // The marks the page leaves for packages still on their way.
  const testing_support::ScratchDir scratch{"salon_packages"};
  const fs::path root = scratch.dir;
  fs::create_directories(root / "pending");
  engine::FileSystem files;
  files.setAssetRoot(root.string());
  std::ofstream(root / "pending" / "makeup");
  EXPECT_TRUE(packageReady(files, Destination::Title));
  EXPECT_TRUE(packageReady(files, Destination::Selection));
  EXPECT_TRUE(packageReady(files, Destination::Spa));
  EXPECT_FALSE(packageReady(files, Destination::MakeUp));
  EXPECT_FALSE(packageReady(files, Destination::DressUp)) << "fetched after the make-up package";
  fs::remove(root / "pending" / "makeup");
  EXPECT_TRUE(packageReady(files, Destination::Gallery));
}

namespace {

// The game's folders beside a pending mark for the spa's package, as the
// asset root while it lives; the shared game state is reset on both sides.
// Each has a folder of its own: the suite runs these tests side by side.
struct SpaPendingRoot {
  const testing_support::ScratchDir scratch{"salon_late_package"};
  const fs::path root = scratch.dir;
  const std::string oldRoot = engine::files().assetRoot();
  SpaPendingRoot() {
    fs::create_directories(root / "pending");
    for (const auto& e : fs::directory_iterator(fs::path(SALON_SOURCE_DIR) / "assets"))
      if (e.is_directory()) fs::create_directory_symlink(e.path(), root / e.path().filename());
    std::ofstream(root / "pending" / "spa");
    engine::files().setAssetRoot(root.string());
    resetSharedGameState();
  }
  ~SpaPendingRoot() {
    engine::files().setAssetRoot(oldRoot);
    resetSharedGameState();
    resetScreenShape();
  }
  void spaArrives() const { fs::remove(root / "pending" / "spa"); }
};

}  // namespace

TEST(AssetPackages, ALateScreenAskedForBeforeAnyScreenRunsWaitsOnAnEmptyOne) {
  const SpaPendingRoot assets;
  {
    testing_support::NullEngine engine;
    goTo(Destination::Spa);
    for (int i = 0; i < 30; ++i) engine.director.frame(1.0f / 60);
    engine::Scene* waiting = engine.director.runningScene();
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(waiting->findByName("packageWait"));
    assets.spaArrives();
    for (int i = 0; i < 30; ++i) engine.director.frame(1.0f / 60);
    ASSERT_TRUE(engine.director.runningScene());
    EXPECT_TRUE(engine.director.runningScene()->findByName("sponge")) << "the spa, once its package is in";
  }
}

TEST(AssetPackages, AScreenWhosePackageIsLateWaitsOnTheCurrentOneWithTouchesHeld) {
  const SpaPendingRoot assets;
  {
    testing_support::NullEngine engine;
    GameApp app;
    ASSERT_TRUE(app.didFinishLaunching());
    auto run = [&](float seconds) {
      for (int i = 0; i < seconds * 60; ++i) engine.director.frame(1.0f / 60);
    };
    run(3);  // the title's buttons slide in
    engine::Scene* title = engine.director.runningScene();
    goTo(Destination::Spa);
    run(1);
    ASSERT_EQ(engine.director.runningScene(), title) << "no spa without its pictures";
    ASSERT_TRUE(title->findByName("packageWait"));
    // A tap on the play button is held: the title stays, nothing else opens.
    engine::Node* play = title->findByName("playButton");
    ASSERT_TRUE(play);
    const engine::Rect box = play->worldBox();
    const engine::Vec2 at{box.origin.x + box.size.width / 2, 1024 - (box.origin.y + box.size.height / 2)};
    engine.director.touchDown(0, at);
    engine.director.touchUp(0, at);
    run(2);
    EXPECT_EQ(engine.director.runningScene(), title);
    assets.spaArrives();
    run(0.5f);
    EXPECT_NE(engine.director.runningScene(), title);
    EXPECT_TRUE(engine.director.runningScene()->findByName("sponge")) << "the spa, once its package is in";
  }
}
