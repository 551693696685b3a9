// Drives the game's headless runner as a child process through its driver
// protocol, the way an outside tool would.
#pragma once

#include <string>
#include <vector>

#include "tests/support/json_value.h"

namespace testing_support {

class Runner {
 public:
  // Starts `salon --headless --driver` with the given extra arguments and a
  // fresh data directory.
  explicit Runner(const std::string& frame = "768x1024", std::vector<std::string> extra = {});
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Writes raw bytes to the runner's input without waiting for an answer.
  void write(const std::string& bytes);
  // The next answer line as the runner wrote it, unparsed.
  std::string readLine();
  // Sends one command and returns its parsed answer.
  Json send(const std::string& command);
  // Sends and expects "ok": true.
  Json ok(const std::string& command);
  // The events since the last call, as an array.
  Json events();
  // Events of one type, e.g. "sound", "host", "scene".
  std::vector<Json> events(const std::string& type);
  Json state() { return ok("state"); }
  std::string scene() { return state()["scene"].str(); }
  const std::string& dataDir() const { return data_; }
  int pid() const { return pid_; }
  // Waits for the process to end; returns its exit status.
  int waitForExit();

 private:
  int pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string data_;
  std::string buffer_;
};

}  // namespace testing_support
