// Every control a child presses, measured on a 5.5-inch 1080x1920 phone: a
// fingertip of 9 mm (142 pixels at that phone's 400 pixels an inch) must hit
// the control wherever it lands over the control's centre. Each control gets
// two presses on a fresh screen, at the top-left and bottom-right corners of
// a 142-pixel square around its centre as drawn; both must give the
// control's own answer (a log line, a sound or a new scene).
// In process on the null backend.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/navigation.h"
#include "engine/core/events.h"
#include "engine/core/file_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "tests/scenes/menus/in_process_menus.h"
#include "tests/support/log_capture.h"

using namespace engine;
using menus_test::Frame;
using menus_test::InProcessMenus;

namespace {

constexpr Frame kPhone{1080, 1920};
constexpr float kHalfFingertip = 71;  // pixels: 9 mm across at 400 pixels an inch

struct Target {
  Destination screen;
  const char* control;  // node name
  const char* answer;   // a piece of the event line the press must give
  // Taps that bring the control out first (e.g. unfolding the settings).
  std::vector<const char*> before = {};
};

void PrintTo(const Target& t, std::ostream* out) { *out << t.control; }

// clang-format off
const Target kTargets[] = {
    {Destination::Title,     "playButton",    "\"class\":\"LevelScreen\""},
    {Destination::Title,     "moreButton",    "Tap_Button.mp3"},
    {Destination::Selection, "homeButton",    "\"class\":\"MainScreen\""},
    {Destination::Spa,       "settingsItem",  "Tag 5001"},
    {Destination::Spa,       "levelItem",     "Tag 5002", {"settingsItem"}},
    {Destination::Spa,       "soundItem",     "Tag 5003", {"settingsItem"}},
    {Destination::Spa,       "musicItem",     "Tag 5004", {"settingsItem"}},
    {Destination::Spa,       "shareItem",     "Tag 5005", {"settingsItem"}},
    {Destination::Spa,       "arrowNext",     "btn_click.mp3"},
    {Destination::MakeUp,    "arrowNext",     "btn_click.mp3"},
    {Destination::Selection, "galleryButton",   "\"class\":\"GalleryScreen\""},
    {Destination::Selection, "newLookButton",   "new look: asked"},
    {Destination::Selection, "toneButton[3]",   "skin tone 3"},
    {Destination::Spa,       "cameraButton",    "[gallery] kept"},
    {Destination::MakeUp,    "cameraButton",    "[gallery] kept"},
    {Destination::MakeUp,    "cleanFaceButton", "dianti2.mp3"},
    {Destination::DressUp,   "cameraButton",    "[gallery] kept"},
    {Destination::DressUp,   "nextButton",      "finale_show.mp3"},
    {Destination::Gallery,   "backButton",      "\"class\":\"LevelScreen\""},
};
// clang-format on

class TouchTargets : public InProcessMenus, public ::testing::WithParamInterface<Target> {
 protected:
  // A folder of its own for what the camera keeps and the choices saved.
  void SetUp() override {
    InProcessMenus::SetUp();
    oldWritable_ = files().writableDir();
    data_ = std::filesystem::temp_directory_path() / ("salon-targets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data_);
    files().setWritableDir(data_.string());
  }
  void TearDown() override {
    setEventObserver({});
    files().setWritableDir(oldWritable_);
    std::filesystem::remove_all(data_);
    InProcessMenus::TearDown();
  }

  std::string oldWritable_;
  std::filesystem::path data_;

  static void run(Director& director, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) director.frame(1.0f / 60);
  }
  static Vec2 frameCentreOf(Director& director, const Node& node) {
    const Rect box = node.worldBox();
    return director.viewToFrame(director.convertToView({box.midX(), box.midY()}));
  }
  static void tap(Director& director, Vec2 at) {
    director.touchDown(0, at);
    run(director, 0.05f);
    director.touchUp(0, at);
  }
};

TEST_P(TouchTargets, AFingertipAnywhereOverTheControlPressesIt) {
  const Target& target = GetParam();
  for (Vec2 corner : {Vec2{-kHalfFingertip, -kHalfFingertip}, Vec2{kHalfFingertip, kHalfFingertip}}) {
    SCOPED_TRACE("press at " + std::to_string(corner.x) + ", " + std::to_string(corner.y) + " pixels");
    auto engine = launch(kPhone);
    Director& director = engine->director;
    std::filesystem::remove_all(data_ / "gallery");
    director.runWithScene(buildScene(target.screen));
    run(director, 4);  // entries, drops and slides come to rest
    for (const char* name : target.before) {
      Node* opener = director.runningScene()->findByName(name);
      ASSERT_NE(opener, nullptr) << name;
      tap(director, frameCentreOf(director, *opener));
      run(director, 1);
    }
    Node* control = director.runningScene()->findByName(target.control);
    ASSERT_NE(control, nullptr);
    const Vec2 at = frameCentreOf(director, *control) + corner;

    std::vector<std::string> events;
    {
      testing_support::LogCapture logs;
      setEventObserver([&events](const std::string& line) { events.push_back(line); });
      tap(director, at);
      run(director, 1.5f);
      setEventObserver({});
      events.insert(events.end(), logs.lines.begin(), logs.lines.end());
    }

    bool answered = false;
    for (const std::string& line : events) answered = answered || line.find(target.answer) != std::string::npos;
    std::string seen;
    for (const std::string& line : events) seen += line + "\n";
    EXPECT_TRUE(answered) << target.control << " did not answer " << target.answer << "; events:\n" << seen;
  }
}

std::string targetName(const ::testing::TestParamInfo<Target>& info) {
  static const char* const kScreens[] = {"Title", "Selection", "Spa", "MakeUp", "DressUp", "Gallery"};
  std::string name = std::string(kScreens[static_cast<int>(info.param.screen)]) + "_";
  for (const char* c = info.param.control; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}
INSTANTIATE_TEST_SUITE_P(Phone, TouchTargets, ::testing::ValuesIn(kTargets), targetName);

}  // namespace
