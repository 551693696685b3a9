// Writes that someone tries to redirect or block, and saves that fail. A
// link or a FIFO planted where any writer puts its temporary file is never
// followed, never opened and never hangs the write; a share or a kept look
// that cannot be written is never answered with an older picture, and the
// child sees a small "could not save" picture.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/gallery.h"
#include "app/game_state.h"
#include "engine/core/events.h"
#include "engine/core/file_system.h"
#include "engine/render/image.h"
#include "engine/scene/layer.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/menu.h"
#include "host/host_application.h"
#include "host/host_bridge.h"
#include "platform/shared/host_requests.h"
#include "platform/shared/recording_host.h"
#include "scenes/activity/look_camera.h"
#include "scenes/menus/setting_panel.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/pictures.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

struct Scratch : testing_support::ScratchDir {
  Scratch() : ScratchDir("salon_writes") {}
};

// A file that is missing or cannot be opened gives an empty string, which also fails a comparison
// with the expected text.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool isPlainFile(const fs::path& path) {
  // lstat looks at the entry itself. With stat, a planted link left at the target would pass as
  // the regular file it points to.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

enum class Plant { kLink, kFifo };

// Plants a link to `victim` (or a FIFO) at every name the writer of `target`
// may take for its temporary file: the plain ".tmp" and this process's next
// numbered ones.
void plantAt(const fs::path& target, Plant plant, const fs::path& victim) {
  // For shot.png and process 4242 this gives shot.png.tmp and shot.png.tmp.4242.0 to
  // shot.png.tmp.4242.255, 257 names in all. A writer whose numbering has gone past 255 would no
  // longer meet a plant.
  std::vector<std::string> names = {target.string() + ".tmp"};
  for (int n = 0; n < 256; ++n)
    names.push_back(target.string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(n));
  for (const std::string& name : names) {
    // Both calls fail if the name already exists, so the writer's preparation must not leave one
    // of these names behind. The victim matters only for links.
    const int made = plant == Plant::kLink ? ::symlink(victim.c_str(), name.c_str()) : ::mkfifo(name.c_str(), 0600);
    ASSERT_EQ(made, 0) << name;
  }
}

// One way of putting a file in place. The test calls prepare, then target, then plants the
// entries, then calls write. The path from target must be the one write fills, since both the
// planted names and the final check are built from it.
struct Writer {
  const char* name;
  // The file the writer puts in place, under the scratch folder.
  std::function<fs::path(const fs::path& dir)> target;
  // Prepares what the writer needs (before the plants), then writes.
  std::function<void(const fs::path& dir)> prepare;
  std::function<bool(const fs::path& dir)> write;
};

TEST(HostileWrites, ALinkOrFifoAtATemporaryNameIsNeverFollowedAndNeverHangs) {
  const engine::Image picture = testing_support::solid(4, 4, 10, 20, 30);
  // Captured by reference and used for both rounds of its writer; prepare opens it again at the
  // new scratch path each time.
  engine::KeyValueStore store;
  const std::string oldWritable = engine::files().writableDir();
  const std::vector<Writer> writers = {
      {"the store", [](const fs::path& d) { return d / "UserDefault.kv"; },
       [&store](const fs::path& d) {
         store.open((d / "UserDefault.kv").string());  // removes leftovers: planted after it
         store.setInt("Currant_Level", 2);
       },
       [&store](const fs::path&) { return store.flush(); }},
      {"a picture (shot, share)", [](const fs::path& d) { return d / "shot.png"; }, [](const fs::path&) {},
       [&picture](const fs::path& d) { return engine::writePng(picture, (d / "shot.png").string()); }},
      {"the gallery's look", [](const fs::path& d) { return d / "gallery" / "look_1.png"; },
       [](const fs::path& d) { fs::create_directories(d / "gallery"); },
       [&picture](const fs::path& d) { return Gallery((d / "gallery").string()).keep(picture); }},
      {"the look handed to the host", [](const fs::path& d) { return d / "Image_Save.png"; },
       [&picture](const fs::path& d) {
         // The call under test is given only the source picture, so the writable folder decides
         // where Image_Save.png lands. It is a setting of the whole process, hence the saved old
         // value.
         engine::files().setWritableDir(d.string());
         ASSERT_TRUE(engine::writePng(picture, (d / "look_source.png").string()));
       },
       [](const fs::path& d) { return handLookToHost((d / "look_source.png").string()); }},
      {"the album's copy", [](const fs::path& d) { return d / "Pictures" / "beauty_salon_1.png"; },
       [&picture](const fs::path& d) {
         // The folder starts without pictures, so the copy is expected under the name ending in 1.
         fs::create_directories(d / "Pictures");
         ASSERT_TRUE(engine::writePng(picture, (d / "picture.png").string()));
       },
       [](const fs::path& d) {
         return platform::copyToPictures((d / "picture.png").string(), (d / "Pictures").string()).has_value();
       }},
  };
  for (const Writer& w : writers) {
    // The two plants catch different mistakes. Writing through a link would change the victim's
    // text, while opening a FIFO for writing would wait for a reader that never comes.
    for (Plant plant : {Plant::kLink, Plant::kFifo}) {
      SCOPED_TRACE(std::string(w.name) + (plant == Plant::kLink ? ", links planted" : ", FIFOs planted"));
      Scratch s;
      const fs::path victim = s.dir / "victim.txt";
      std::ofstream(victim) << "not yours";
      w.prepare(s.dir);
      const fs::path target = w.target(s.dir);
      plantAt(target, plant, victim);
      testing_support::LogCapture quiet;
      const auto start = std::chrono::steady_clock::now();
      EXPECT_TRUE(w.write(s.dir));
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
      EXPECT_EQ(contents(victim), "not yours") << "the link's target was written";
      EXPECT_TRUE(isPlainFile(target)) << "the written file is a plain file, not a planted entry";
    }
  }
  if (!oldWritable.empty()) engine::files().setWritableDir(oldWritable);
}

struct Launched : host::HostApplication {
  bool didFinishLaunching() override { return true; }
};

// Runs the real panel and camera against the source tree's assets, with saves going to a scratch
// folder and a recording bridge in place of a host. Events are collected as text lines. The
// folders, the observer and the bridge are settings of the whole process, so TearDown puts them
// back or clears them.
class FailedSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSharedGameState();
    oldAssets_ = engine::files().assetRoot();
    oldWritable_ = engine::files().writableDir();
    engine::files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
    engine::files().setWritableDir(scratch.dir.string());
    host::setHostBridge(&recorder_);
    engine::setEventObserver([this](const std::string& line) { events.push_back(line); });
  }
  void TearDown() override {
    // The observer captures this fixture and the bridge points at its member, so both are detached
    // before the fixture is destroyed.
    engine::setEventObserver({});
    host::setHostBridge(nullptr);
    engine::files().setAssetRoot(oldAssets_);
    if (!oldWritable_.empty()) engine::files().setWritableDir(oldWritable_);
    resetSharedGameState();
  }

  // An activity layer holding the settings panel and a camera whose look is
  // kept in `gallery`, as the activities hold them, running in `engine`.
  struct Shown {
    engine::Layer* activity;
    SettingPanel* panel;
    LookCamera* camera;
  };
  // The caller owns the engine and must keep it alive while it uses the returned pointers, which
  // refer to nodes of the running scene.
  Shown run(testing_support::NullEngine& engine, const fs::path& gallery) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* activity = engine::Layer::create();
    scene->addChild(activity);
    SettingPanel* panel = SettingPanel::create();
    // The camera's own image is ignored; the picture comes from the panel's capture of the
    // activity. The inner callback writes to a local, so it has to run before captureActivity
    // returns, and if it does not run the look counts as not kept. The gallery path is copied
    // because this callback outlives run().
    LookCamera* camera = LookCamera::create([panel, gallery](engine::Image*) {
      bool kept = false;
      panel->captureActivity([&](const engine::Image& picture) { kept = Gallery(gallery.string()).keep(picture); });
      return kept;
    });
    // A panel or camera that could not be created is left out here and returned as null, so the
    // tests assert both before using them.
    if (panel) activity->addChild(panel, 100);
    if (camera) activity->addChild(camera, 101);
    engine.director.runWithScene(scene);
    return {activity, panel, camera};
  }
  // Counts lines, not occurrences: a line holding the text twice adds one.
  int eventsWith(const std::string& text) const {
    int n = 0;
    for (const std::string& e : events) n += e.find(text) != std::string::npos;
    return n;
  }
  // A note that was never added and one that is hidden both count as not shown.
  static bool noteShown(engine::Node* layer) {
    engine::Node* note = layer->childByName(SettingPanel::kCouldNotSaveName);
    return note && note->visible();
  }

  Scratch scratch;
  std::vector<std::string> events;

 private:
  std::string oldAssets_, oldWritable_;
  Launched app_;
  platform::RecordingHost recorder_;
};

// Writes stop past `bytes` while alive, as on a full disk; put back after.
struct FileSizeLimit {
  rlimit old{};
  // Past the limit the kernel sends SIGXFSZ, which ends the process by default. With the signal
  // ignored the write fails with an error instead, and the writer under test gets to handle it.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. An unprivileged process cannot raise its hard limit again,
    // so lowering that one too would make the restore fail.
    const rlimit low{bytes, old.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &low);
  }
  // The limit goes back first; with the signal restored before it, an oversized write in between
  // would end the process.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, SIG_DFL);
  }
};

TEST_F(FailedSaves, AShareThatCannotBeWrittenIsNotSharedAndSaysSo) {
  const fs::path shared = scratch.dir / "Image_Save.png";
  struct Case {
    const char* name;
    std::function<void()> block;  // makes the save fail; undone by the case's end
    const char* why;              // in the log
    bool oldPictureGone;
  };
  // Declared outside the table so that a case's block can set the limit and the loop can lift it
  // once the share is over.
  std::unique_ptr<FileSizeLimit> limit;
  // The two rows fail at different steps. A folder at the destination lets the temporary file be
  // written and stops the rename, and its inner folder keeps it from being removed as an empty
  // one. The size limit stops the write itself.
  const std::vector<Case> cases = {
      {"Image_Save.png is a folder", [&] { fs::create_directories(shared / "inside"); }, "cannot rename", false},
      {"the disk is full, with last session's picture in place",
       [&] {
         // Written before the limit is set, or this picture would fail as well.
         ASSERT_TRUE(engine::writePng(testing_support::solid(8, 8, 1, 2, 3), shared.string()));
         // No PNG fits in 64 bytes: signature, IHDR, IEND and the framing of IDAT take 8 + 25 + 12
         // + 12 = 57, and the 7 left are too few for even the smallest zlib stream.
         limit = std::make_unique<FileSizeLimit>(64);
       },
       "cannot write", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(shared);
    testing_support::NullEngine engine;
    Shown shown = run(engine, scratch.dir / "gallery");
    ASSERT_TRUE(shown.panel && shown.camera);
    // Comes after the scene is running, so only the share meets the obstacle. Events and log lines
    // from the setup are kept out of the counts below.
    c.block();
    events.clear();
    testing_support::LogCapture log;
    shown.panel->menuItemFunction(shown.panel->shareItem);
    // Lifted before the checks, because the limit covers every file this process writes, including
    // test output sent to a file. In the folder case there is no limit and this does nothing.
    limit.reset();
    // Zero is expected, so the text has to match the event's own spelling; with another spelling
    // the check would pass whatever happened.
    EXPECT_EQ(eventsWith("ShowShareDailog"), 0) << "the host was asked to share";
    EXPECT_TRUE(noteShown(shown.panel));
    int why = 0;
    for (const std::string& line : log.lines) why += line.find(c.why) != std::string::npos;
    EXPECT_EQ(why, 1) << testing::PrintToString(log.lines);
    if (c.oldPictureGone) {
      EXPECT_FALSE(fs::exists(shared)) << "the old picture is still there to be shared";
    }
    fs::remove_all(shared);
  }
}

TEST_F(FailedSaves, ALookThatCannotBeKeptShowsTheNoteByTheCamera) {
  testing_support::NullEngine engine;
  Shown shown = run(engine, scratch.dir / "gallery");
  ASSERT_TRUE(shown.panel && shown.camera);
  // The gallery is opened only when the camera's callback runs, so a plain file put here after
  // run() still blocks it: no look can be stored beneath a path that is not a folder.
  std::ofstream(scratch.dir / "gallery") << "a file where the gallery folder goes";
  shown.camera->press();
  EXPECT_EQ(shown.camera->keptLooks, 0);
  EXPECT_TRUE(noteShown(shown.camera));
  // Shown for a moment only.
  for (int i = 0; i < 150; ++i) engine.director.frame(1 / 60.0f);
  // 150 frames of 1/60 second are 2.5 seconds, by which time the note must be hidden or removed.
  EXPECT_FALSE(noteShown(shown.camera));
}

}  // namespace
