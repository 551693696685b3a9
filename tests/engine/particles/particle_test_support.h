// Helpers shared by the particle tests: log capture and fixture builders.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace particles_test {

// Collects the lines logged with the "particles" tag while alive, and keeps
// standard error quiet so expected failures do not clutter the test output.
class ParticleLog {
 public:
  ParticleLog() {
    engine::setLogToStderr(false);
    engine::setLogObserver([this](const std::string& tag, const std::string& text) {
      if (tag == "particles") lines.push_back(text);
    });
  }
  ~ParticleLog() {
    engine::setLogObserver({});
    engine::setLogToStderr(true);
  }
  ParticleLog(const ParticleLog&) = delete;
  ParticleLog& operator=(const ParticleLog&) = delete;

  std::vector<std::string> lines;
};

// <plist><dict>body</dict></plist> with the usual header an editor writes.
inline std::string plistWith(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n" +
         body + "</dict>\n</plist>\n";
}

}  // namespace particles_test
