// The test driver of the headless runner: one command a line in, exactly one
// line of JSON out. The protocol is documented in the README and is kept
// stable for outside tools.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/scene/director.h"

namespace platform {

class RecordingHost;

class Driver {
 public:
  using StateWriter = std::function<void(engine::JsonWriter&)>;
  Driver(engine::Director& director, RecordingHost& host, StateWriter gameState);
  ~Driver();

  // Runs until `quit` or the end of input; returns the process exit code.
  int run(std::istream& in, std::ostream& out);
  // Executes one command; returns its JSON answer.
  std::string execute(const std::string& line);
  bool quitRequested() const { return quit_; }
  // Advances one frame of 1/60 s.
  void step();

 private:
  std::string error(const std::string& message) const;
  std::string nodeJson(engine::Node* node, bool recursive) const;
  void writeNode(engine::JsonWriter& w, engine::Node* node, bool recursive) const;
  engine::Rect screenBox(engine::Node* node) const;
  engine::Node* find(const std::string& name) const;

  engine::Director& director_;
  RecordingHost& host_;
  StateWriter gameState_;
  std::vector<std::string> events_;
  double clock_ = 0;
  bool quit_ = false;
};

}  // namespace platform
