// Driver command lines from untrusted bytes, run against a fresh game on the
// null backend (tests/fuzz/game_session.h). Lines that would write files
// (shot) are left out: they are the tool's own business, not a parser's.
// Waits are two seconds at most and an input gets three seconds of game at
// most, so a CPU second of fuzzing runs hundreds of inputs, not a handful.
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/game_session.h"

namespace {

// A second, and one wait past it: enough for a tap on the title and the
// level screen it opens.
constexpr int kFramesPerInput = 60;

bool worthRunning(const std::string& line, int frames) {
  std::istringstream in(line);
  std::string command, argument;
  in >> command >> argument;
  if (command == "shot") return false;
  if (command == "wait") {
    double seconds = std::strtod(argument.c_str(), nullptr);
    return seconds <= 2 && frames < kFramesPerInput;  // nan and inf fall out here too
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::GameSession::preloadPictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::GameSession::play([&](platform::Driver& driver, const int& frames) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int lines = 0; lines < 64 && std::getline(in, line); ++lines) {
      if (!worthRunning(line, frames)) continue;
      const std::string answer = driver.execute(line);
      // Only a line of blanks goes unanswered.
      if (answer.empty() ? line.find_first_not_of(" \t\r") != std::string::npos : !fuzz::JsonCheck::isOneObject(answer))
        std::abort();
    }
  });
  return 0;
}
