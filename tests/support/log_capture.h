// Collects what is logged while alive, and keeps standard error quiet so
// expected failures do not clutter the test output. Given a tag, it keeps the
// text of that tag's lines; given none, every line as "[tag] text".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

class LogCapture {
 public:
  explicit LogCapture(std::string tag = {}) : tag_(std::move(tag)) {
    engine::setLogToStderr(false);
    engine::setLogObserver([this](const std::string& tag, const std::string& text) {
      if (tag_.empty())
        lines.push_back("[" + tag + "] " + text);
      else if (tag == tag_)
        lines.push_back(text);
    });
  }
  ~LogCapture() {
    engine::setLogObserver({});
    engine::setLogToStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;

 private:
  std::string tag_;
};

}  // namespace testing_support
