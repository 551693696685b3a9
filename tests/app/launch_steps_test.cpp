// Launching in steps, as the browser does to keep its tasks short: the launch
// stops before the first screen, the first screen's pictures preload one at
// a time, and the screen then builds without opening a picture of its own
// and uses every one preloaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/game_session.h"
#include "app/game_state.h"
#include "app/screen_shape.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "platform/shared/recording_host.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// The game's assets by bare name, noting the pictures read.
class NotingAssets final : public engine::AssetSource {
 public:
  std::optional<std::vector<unsigned char>> read(const std::string& name) const override {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) pictures.insert(name);
    auto path = find(name);
    return path ? engine::FileSystem::readFile(*path) : std::nullopt;
  }
  bool contains(const std::string& name) const override { return find(name).has_value(); }
  mutable std::set<std::string> pictures;

 private:
  static std::optional<std::string> find(const std::string& name) {
    for (const char* folder : {"", "images/", "particles/", "sounds/"}) {
      std::string path = std::string(SALON_SOURCE_DIR "/assets/") + folder + name;
      if (std::filesystem::is_regular_file(path)) return path;
    }
    return std::nullopt;
  }
};

// One game on the null backend, launched through a session.
struct SteppedLaunch {
  explicit SteppedLaunch(int width, int height, bool inSteps) : engine(width, height) {
    engine::setLogToStderr(false);
    engine::files().setAssetSource(assets);
    engine::files().setWritableDir(scratch.dir.string());
    resetSharedGameState();
    if (inSteps) launch_steps::askFor();
    session = std::make_unique<GameSession>(app, engine.director, width, height, host);
  }
  ~SteppedLaunch() {
    session.reset();
    engine::files().setAssetSource(nullptr);
    engine::setLogToStderr(true);
    resetSharedGameState();
    resetScreenShape();
  }
  testing_support::ScratchDir scratch{"salon_launch_steps"};
  std::shared_ptr<NotingAssets> assets = std::make_shared<NotingAssets>();
  testing_support::NullEngine engine;
  platform::RecordingHost host;
  GameApp app;
  std::unique_ptr<GameSession> session;
};

}  // namespace

TEST(LaunchSteps, TheFirstScreenWaitsForItsPicturesAndThenNeedsNoOther) {
  for (auto [width, height] : {std::pair{768, 1024}, std::pair{720, 1280}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SteppedLaunch game(width, height, true);
    engine::Director& director = game.engine.director;
    EXPECT_TRUE(launch_steps::waiting());
    EXPECT_EQ(director.runningScene(), nullptr);
    EXPECT_TRUE(game.assets->pictures.empty()) << "the launch read a picture before the first screen";
    director.frame(1.0f / 60);  // frames before the screen draw nothing and break nothing

    const std::vector<std::string>& pictures = launch_steps::firstScreenPictures();
    size_t steps = 0;
    while (launch_steps::preloadNext()) {
      ++steps;
      EXPECT_EQ(game.assets->pictures.size(), steps) << "one picture a step";
    }
    EXPECT_EQ(steps, pictures.size());

    game.assets->pictures.clear();
    launch_steps::showFirstScreen();
    EXPECT_FALSE(launch_steps::waiting());
    ASSERT_NE(director.runningScene(), nullptr);
    for (int i = 0; i < 3; ++i) director.frame(1.0f / 60);
    EXPECT_EQ(game.assets->pictures, std::set<std::string>{}) << "the first screen read pictures not preloaded";
    for (const std::string& name : pictures) {
      std::shared_ptr<engine::Texture> texture = director.textures().find(name);
      ASSERT_NE(texture, nullptr) << name;
      EXPECT_GT(texture.use_count(), 2) << name << " was preloaded but the first screen does not show it";
    }
    EXPECT_FALSE(launch_steps::preloadNext());
  }
}

TEST(LaunchSteps, WithoutAskingTheLaunchShowsTheFirstScreenAtOnceReadingTheFilesNamedAhead) {
  // The files a runner decodes ahead for a frame are the ones the launch
  // reads: the short frame's, the tall one's, and the 2x set's.
  for (auto [width, height] : {std::pair{768, 1024}, std::pair{720, 1280}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SteppedLaunch game(width, height, false);
    const std::vector<std::string> ahead =
        launch_steps::firstScreenFiles({static_cast<float>(width), static_cast<float>(height)});
    EXPECT_FALSE(launch_steps::waiting());
    EXPECT_NE(game.engine.director.runningScene(), nullptr);
    EXPECT_FALSE(launch_steps::preloadNext());
    EXPECT_EQ(game.assets->pictures, std::set<std::string>(ahead.begin(), ahead.end()));
  }
}
