// The test driver of every runner (headless, the window, the browser): one
// command a line in, exactly one line of JSON out. The protocol is documented in the README and is kept
// stable for outside tools.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/scene/director.h"

namespace platform {

class RecordingHost;

class Driver {
 public:
  using StateWriter = std::function<void(engine::JsonWriter&)>;
  // `host` answers `dialog`; without one (the window's modal dialog answers
  // itself) `dialog` finds none open.
  Driver(engine::Director& director, RecordingHost* host, StateWriter gameState);
  ~Driver();

  // Runs until `quit` or the end of input; returns the process exit code.
  int run(std::istream& in, std::ostream& out);
  // Executes one command; returns its JSON answer, or nothing for a blank line.
  std::string execute(const std::string& line);
  bool quitRequested() const { return quit_; }
  // For a game that draws nothing: `shot` answers an error rather than a black picture.
  void refuseShots() { refuseShots_ = true; }
  // Advances one frame of 1/60 s and hands it to GL, so frames never pile up
  // in the driver's queue between two shots.
  void step();
  // How a frame is advanced; the window sets one that also shows the frame.
  void setStepper(std::function<void()> stepper) { stepper_ = std::move(stepper); }

  // The words of a command line after the command itself; `rest` is the text
  // after the command with its leading blanks removed (for file names).
  struct Args {
    std::vector<std::string> words;
    std::string rest;
  };

 private:
  using Handler = std::string (Driver::*)(const Args&);
  struct Command {
    const char* name;
    int words;  // how many words it takes; -1: the rest of the line
    Handler handler;
    const char* usage;
  };
  static const std::vector<Command>& commands();

  std::string wait(const Args& a);
  std::string touch(const Args& a);
  std::string tap(const Args& a);
  std::string key(const Args& a);
  std::string lifeCycle(const Args& a);
  std::string insets(const Args& a);
  std::string dialog(const Args& a);
  std::string node(const Args& a);
  std::string dump(const Args& a);
  std::string state(const Args& a);
  std::string events(const Args& a);
  std::string shot(const Args& a);
  std::string quit(const Args& a);

  std::string error(const std::string& message) const;
  void writeNode(engine::JsonWriter& w, engine::Node* node, bool recursive) const;
  engine::Rect screenBox(engine::Node* node) const;
  engine::Node* find(const std::string& name) const;

  engine::Director& director_;
  RecordingHost* host_;
  StateWriter gameState_;
  std::function<void()> stepper_;
  // What happened since the last `events`, the newest kKeptEvents of it: a
  // session that never asks (a browser player, a runner without a script)
  // keeps a bounded list; `events` reports how many older ones were dropped.
  static constexpr size_t kKeptEvents = 10000;
  void record(std::string event);
  std::deque<std::string> events_;
  size_t droppedEvents_ = 0;
  std::string command_;  // the command being executed
  double clock_ = 0;
  bool quit_ = false;
  bool refuseShots_ = false;
};

}  // namespace platform
