// The game the driver targets play, on the null backend. One director lives
// for the whole run and keeps the pictures decoded, so an input costs its
// commands, not the title screen's pictures; each input still starts a fresh
// game (a new app, driver and host on the title screen, seed 1). Frames step
// the game; only every kDrawEvery-th one is drawn, since drawing is the same
// code every time and most of a frame's cost.
#pragma once

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_app.h"
#include "app/state_report.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref_counted.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "host/host_bridge.h"
#include "platform/shared/driver.h"
#include "platform/shared/recording_host.h"

namespace fuzz {

class GameSession {
 public:
  static constexpr int kDrawEvery = 16;

  // Plays one fresh game: `play` gets its driver and the frames stepped so far.
  static void play(const std::function<void(platform::Driver&, const int& frames)>& play) { session().playOnce(play); }
  // Loads every picture and holds it, so a scene change never drops one to
  // decode it again: seconds under the sanitizers, which LLVMFuzzerInitialize
  // spends before the first input's time limit starts. The corpus replay,
  // with a handful of inputs, goes without.
  static void preloadPictures() {
    GameSession& s = session();
    for (const auto& entry : std::filesystem::directory_iterator(SALON_SOURCE_DIR "/assets/images"))
      if (auto picture = s.director_.textures().load(entry.path().filename().string()))
        s.pictures_.push_back(std::move(picture));
  }

 private:
  static GameSession& session() {
    static GameSession& session = *new GameSession;  // lives to the end of the run
    return session;
  }

  GameSession() : director_(engine::makeNullGpuBackend(), nullptr) {
    engine::setLogToStderr(false);
    engine::files().setAssetRoot(SALON_SOURCE_DIR "/assets");
    engine::files().setWritableDir((std::filesystem::temp_directory_path() / "salon-fuzz-driver").string());
    director_.setView(768, 1024, "fuzz");
    playOnce([](platform::Driver&, const int&) {});  // picks the picture set
  }

  void playOnce(const std::function<void(platform::Driver&, const int&)>& play) {
    engine::random().reseed(1);
    director_.startAnimation();  // the last game may have ended in the background
    director_.setSafeInsets({});
    platform::RecordingHost hostBridge;
    host::setHostBridge(&hostBridge);
    {
      platform::Driver driver(director_, &hostBridge, describeSharedGameState);
      int frames = 0;
      driver.setStepper([this, &frames] { step(++frames % kDrawEvery == 0); });
      GameApp app;
      director_.launch(app);
      play(driver, frames);
      director_.touchCancel(0, {0, 0});  // no finger stays down into the next game
    }
    host::setHostBridge(nullptr);
    engine::services().releasePool.drain();
  }

  void step(bool draw) {
    constexpr float kFrame = 1.0f / 60.0f;
    if (draw) {
      director_.frame(kFrame);
      return;
    }
    // Director::frame without the drawing.
    director_.applyPendingScene();
    if (director_.isAnimating()) {
      engine::services().scheduler.update(kFrame);
      director_.applyPendingScene();
    }
    engine::services().releasePool.drain();
  }

  engine::Director director_;
  std::vector<std::shared_ptr<engine::Texture>> pictures_;
};

// True when `text` is exactly one JSON object, with no raw control
// character or line break in it: what a tool reading the driver's answers
// one line at a time, or the page's JSON.parse, takes.
class JsonCheck {
 public:
  static bool isOneObject(std::string_view text) {
    JsonCheck check{text};
    if (text.empty() || text.front() != '{' || !check.value(0)) return false;
    check.blanks();
    return check.i_ == text.size();
  }

 private:
  explicit JsonCheck(std::string_view text) : text_(text) {}
  bool more() const { return i_ < text_.size(); }
  char at() const { return text_[i_]; }
  void blanks() {
    while (more() && (at() == ' ' || at() == '\t')) ++i_;
  }
  bool take(char c) { return more() && at() == c ? (++i_, true) : false; }

  bool value(int depth) {
    blanks();
    if (!more() || depth > 64) return false;
    if (at() == '"') return string();
    if (at() == '{' || at() == '[') return container(depth);
    for (std::string_view word : {"true", "false", "null"})
      if (text_.substr(i_, word.size()) == word) return i_ += word.size(), true;
    return number();
  }
  bool string() {
    for (++i_; more(); ++i_) {
      const unsigned char c = static_cast<unsigned char>(at());
      if (c < 0x20) return false;
      if (c == '"') return ++i_, true;
      if (c != '\\') continue;
      if (++i_ == text_.size() || std::string_view("\"\\/bfnrtu").find(at()) == std::string_view::npos) return false;
      if (at() != 'u') continue;
      for (int k = 0; k < 4; ++k)
        if (++i_ == text_.size() || !std::isxdigit(static_cast<unsigned char>(at()))) return false;
    }
    return false;
  }
  bool container(int depth) {
    const bool object = at() == '{';
    const char close = object ? '}' : ']';
    ++i_;
    blanks();
    if (take(close)) return true;
    for (;;) {
      if (object) {
        blanks();
        if (!more() || at() != '"' || !string()) return false;
        blanks();
        if (!take(':')) return false;
      }
      if (!value(depth + 1)) return false;
      blanks();
      if (take(close)) return true;
      if (!take(',')) return false;
    }
  }
  bool number() {
    const size_t start = i_;
    take('-');
    while (more() && (std::isdigit(static_cast<unsigned char>(at())) ||
                      std::string_view(".eE+-").find(at()) != std::string_view::npos))
      ++i_;
    return i_ > start && std::isdigit(static_cast<unsigned char>(text_[i_ - 1]));
  }

  std::string_view text_;
  size_t i_ = 0;
};

}  // namespace fuzz
