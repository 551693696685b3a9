// The runners' hosts, in process: the desktop host's exit dialog and the
// share and save-to-album behaviour that it shares with the headless host.
#include "platform/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/file_system.h"
#include "platform/shared/recording_host.h"
#include "tests/support/json_value.h"

namespace fs = std::filesystem;
using testing_support::Json;

namespace {

// A scratch writable directory with a shared picture in it, and the host
// events reported while it lives.
struct HostStage {
  // The seed and the test's name keep tests out of each other's folders. current_test_info() is
  // null outside a running test, so a stage can be made only inside one.
  fs::path dir =
      fs::temp_directory_path() / ("salon-host-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Member initialisers run before the constructor's body, so this still reads the folder in use
  // before the stage sets its own.
  std::string oldWritable = engine::files().writableDir();
  std::vector<Json> events;

  HostStage() {
    // Clears what an earlier run that broke off may have left under the same name.
    fs::remove_all(dir);
    engine::files().setWritableDir(dir.string());
    // The observer holds this stage's address, so the stage must stay where it was made and unhook
    // the observer before it goes.
    engine::setEventObserver([this](const std::string& json) { events.push_back(Json::parse(json)); });
  }
  ~HostStage() {
    engine::setEventObserver({});
    if (!oldWritable.empty()) engine::files().setWritableDir(oldWritable);
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the content is written out before
  // a host looks for the file.
  void writePicture(const std::string& content) { std::ofstream(dir / "Image_Save.png") << content; }
  // A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
  // comparison.
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

TEST(DesktopHost, ExitDialogQuitsOnlyOnYes) {
  HostStage stage;
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    int asked = 0, quits = 0;
    // Each round gets a new host and counters from zero, while the stage and its events carry on
    // across both.
    platform::DesktopHost desktop([&] { ++quits; },
                                  [&] {
                                    ++asked;
                                    return yes;
                                  },
                                  (stage.dir / "pics").string());
    // True says that the host knows the method, not that the player agreed: it is expected for a
    // "no" as well.
    EXPECT_TRUE(desktop.callStaticVoid("HostActivity", "showExitDialog", "()V"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(quits, yes ? 1 : 0);
  }
  // One event from each round, so the dialog is reported whatever the answer.
  ASSERT_EQ(stage.events.size(), 2u);
  EXPECT_EQ(stage.events[0]["op"].str(), "showExitDialog");
}

TEST(DesktopHost, AnswersLikeTheHostActivityAndNothingMore) {
  HostStage stage;
  platform::DesktopHost desktop([] {}, [] { return false; }, (stage.dir / "pics").string());
  // Methods are looked up by their text, so the spelling here has to match the host's exactly.
  for (const char* method : {"moreApps", "showBanner", "hideBanner", "ShowShareDailog"})
    EXPECT_TRUE(desktop.callStaticVoid("HostActivity", method, "()V")) << method;
  EXPECT_FALSE(desktop.callStaticVoid("HostActivity", "noSuchMethod", "()V"));
  EXPECT_FALSE(desktop.callStaticVoid("OtherActivity", "moreApps", "()V"));
  // The optional tells two cases apart: a value of false is an answer, no value means that the
  // host does not know the question.
  EXPECT_EQ(desktop.callStaticBoolean("Connectivity", "isConnectedToInternet", "()Z"), std::optional<bool>(false));
  EXPECT_EQ(desktop.callStaticBoolean("Connectivity", "somethingElse", "()Z"), std::nullopt);
  // Requests are kept in call order, and the three calls the host did not know leave no entry.
  EXPECT_EQ(desktop.requests(), (std::vector<std::string>{"moreApps", "showBanner", "hideBanner", "ShowShareDailog",
                                                          "isConnectedToInternet"}));
  ASSERT_EQ(stage.events.size(), 5u);
  // Index 3 is the fourth call, ShowShareDailog. It names the picture's path although this test
  // never wrote a picture.
  EXPECT_EQ(stage.events[3]["file"].str(), (stage.dir / "Image_Save.png").string());
}

// Both runners: share names the saved picture; save to album copies it into
// the pictures folder under a new name each time, and copes with no picture.
TEST(RunnerHosts, ShareNamesTheSavedPictureAndSaveToAlbumKeepsEveryCopy) {
  HostStage stage;
  // This folder differs from the headless host's "Pictures", so each host's numbering starts at 1.
  platform::DesktopHost desktop([] {}, [] { return false; }, (stage.dir / "Desktop Pictures").string());
  platform::RecordingHost headless;
  struct Host {
    const char* name;
    host::HostBridge& bridge;
    fs::path pictures;
  };
  const Host hosts[] = {{"desktop", desktop, stage.dir / "Desktop Pictures"},
                        {"headless", headless, stage.dir / "Pictures"}};
  // The headless host's folder lies under the writable folder that the stage has set.
  EXPECT_EQ(platform::RecordingHost::picturesDir(), (stage.dir / "Pictures").string());
  for (const Host& h : hosts) {
    SCOPED_TRACE(h.name);
    // Both hosts share the stage, so the events and the picture left by the first must go before
    // the second starts; the indices below count from here.
    stage.events.clear();
    fs::remove(stage.dir / "Image_Save.png");
    EXPECT_TRUE(h.bridge.callStaticVoid("HostActivity", "SaveImageToAlbum", "()V"));
    ASSERT_EQ(stage.events.size(), 1u);
    EXPECT_EQ(stage.events[0]["file"].str(), "") << "nothing saved without a picture";

    stage.writePicture("first");
    EXPECT_TRUE(h.bridge.callStaticVoid("HostActivity", "SaveImageToAlbum", "()V"));
    // Overwrites the same source file, so the first album copy must be independent of it to still
    // read "first".
    stage.writePicture("second");
    EXPECT_TRUE(h.bridge.callStaticVoid("HostActivity", "SaveImageToAlbum", "()V"));
    // The attempt without a picture used up no number: the first real save is number 1.
    EXPECT_EQ(HostStage::read(h.pictures / "beauty_salon_1.png"), "first");
    EXPECT_EQ(HostStage::read(h.pictures / "beauty_salon_2.png"), "second");
    // Event 0 is the attempt without a picture, 1 the first save and 2 the second.
    EXPECT_EQ(stage.events[2]["file"].str(), (h.pictures / "beauty_salon_2.png").string());

    EXPECT_TRUE(h.bridge.callStaticVoid("HostActivity", "ShowShareDailog", "()V"));
    EXPECT_EQ(stage.events.back()["op"].str(), "ShowShareDailog");
    // Sharing points at the original picture, not at the newest album copy.
    EXPECT_EQ(stage.events.back()["file"].str(), (stage.dir / "Image_Save.png").string());
  }
}

TEST(RunnerHosts, PicturesFolderFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_PICTURES_DIR");
  // Copied because changing the environment may invalidate the pointer that getenv gave.
  std::string saved = oldXdg ? oldXdg : "";
  setenv("XDG_PICTURES_DIR", "/somewhere/Pics", 1);
  EXPECT_EQ(platform::userPicturesDir(), "/somewhere/Pics");
  unsetenv("XDG_PICTURES_DIR");
  if (const char* home = std::getenv("HOME")) {
    EXPECT_EQ(platform::userPicturesDir(), std::string(home) + "/Pictures");
  }
  // If the variable was not set before, the unsetenv above has already restored that state.
  if (oldXdg) setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
}
