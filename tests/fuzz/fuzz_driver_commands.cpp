// Driver command lines from untrusted bytes, run against a freshly launched
// game on the null backend. Lines that would write files (shot) or wait for
// long are left out: they are the tool's own business, not a parser's.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/state_report.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref_counted.h"
#include "engine/scene/director.h"
#include "host/host_bridge.h"
#include "platform/shared/driver.h"
#include "platform/shared/recording_host.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

bool worthRunning(const std::string& line) {
  std::istringstream in(line);
  std::string command, argument;
  in >> command >> argument;
  if (command == "shot") return false;
  if (command == "wait") {
    double seconds = std::strtod(argument.c_str(), nullptr);
    return seconds <= 2;  // nan and inf fall out here too
  }
  return true;
}

void setUpOnce() {
  engine::setLogToStderr(false);
  engine::files().setAssetRoot(SALON_SOURCE_DIR "/assets");
  const std::string data = (std::filesystem::temp_directory_path() / "salon-fuzz-driver").string();
  engine::files().setWritableDir(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (setUpOnce(), true);
  (void)ready;
  engine::random().reseed(1);
  {
    engine::Director director(engine::makeNullGpuBackend(), nullptr);
    director.setView(768, 1024, "fuzz");
    platform::RecordingHost hostBridge;
    host::setHostBridge(&hostBridge);
    {
      platform::Driver driver(director, &hostBridge, describeSharedGameState);
      GameApp app;
      director.launch(app);
      std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
      std::string line;
      for (int lines = 0; lines < 64 && std::getline(in, line); ++lines) {
        if (!worthRunning(line)) continue;
        const std::string answer = driver.execute(line);
        // Only a line of blanks goes unanswered.
        if (answer.empty() ? line.find_first_not_of(" \t\r") != std::string::npos
                           : answer.front() != '{' || answer.back() != '}')
          std::abort();
      }
    }
    host::setHostBridge(nullptr);
  }
  engine::services().releasePool.drain();
  return 0;
}
