// The music asked for before its file is in (the browser brings files in
// packages while the game runs) waits for the file and starts once it lands,
// in the state the game left it in meanwhile.
#include "engine/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every music call the engine forwards, as one short line.
class RecordingOutput final : public NullAudioOutput {
 public:
  explicit RecordingOutput(std::vector<std::string>& calls) : calls_(calls) {}
  void playMusic(const std::string& name, bool loop) override {
    calls_.push_back("play " + name + (loop ? " loop" : ""));
  }
  void stopMusic() override { calls_.push_back("stop"); }
  void pauseMusic() override { calls_.push_back("pause"); }
  void resumeMusic() override { calls_.push_back("resume"); }

 private:
  std::vector<std::string>& calls_;
};

// An asset root holding only the track "here.m4a"; "late.m4a" lands on arrive().
class WaitingMusic : public testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = files().assetRoot();
    std::ofstream(root_ / "here.m4a") << "x";
    files().setAssetRoot(root_.string());
    setLogToStderr(false);
  }
  void TearDown() override {
    setLogToStderr(true);
    files().setAssetRoot(oldRoot_);
  }
  void arrive() { std::ofstream(root_ / "late.m4a") << "x"; }
  void leave() { fs::remove(root_ / "late.m4a"); }

  std::vector<std::string> calls;
  AudioEngine audio{std::make_unique<RecordingOutput>(calls)};

 private:
  // A folder of its own: the suite runs these tests side by side.
  const testing_support::ScratchDir scratch_{"salon_waiting_music"};
  const fs::path root_ = scratch_.dir;
  std::string oldRoot_;
};

TEST_F(WaitingMusic, StartsWhenItsFileLandsInTheStateTheGameLeftIt) {
  struct Case {
    const char* what;
    std::function<void(AudioEngine&)> meanwhile;  // between the ask and the file's arrival
    std::vector<std::string> onArrival;
  };
  const Case cases[] = {
      {"nothing else", [](AudioEngine&) {}, {"play late.m4a loop"}},
      {"paused", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, {"play late.m4a loop", "pause"}},
      {"paused and resumed",
       [](AudioEngine& a) {
         a.pauseBackgroundMusic();
         a.resumeBackgroundMusic();
       },
       {"play late.m4a loop"}},
      {"stopped", [](AudioEngine& a) { a.stopBackgroundMusic(); }, {}},
      {"replaced by a track that is in", [](AudioEngine& a) { a.playBackgroundMusic("here.m4a", false); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    leave();
    audio.playBackgroundMusic("late.m4a", true);
    EXPECT_TRUE(audio.isMusicWaiting());
    audio.filesArrived();  // other files came, not this one
    EXPECT_TRUE(audio.isMusicWaiting());
    c.meanwhile(audio);
    calls.clear();
    arrive();
    audio.filesArrived();
    EXPECT_EQ(calls, c.onArrival);
    EXPECT_FALSE(audio.isMusicWaiting());
    calls.clear();
    audio.filesArrived();
    EXPECT_TRUE(calls.empty()) << "started once only";
    audio.stopBackgroundMusic();
  }
}

TEST_F(WaitingMusic, ATrackThatIsInPlaysAtOnceAndNeverWaits) {
  audio.playBackgroundMusic("here.m4a", false);
  EXPECT_FALSE(audio.isMusicWaiting());
  audio.filesArrived();
  EXPECT_EQ(calls, std::vector<std::string>{"play here.m4a"});
}

}  // namespace
}  // namespace engine
