// A fresh folder under the system's temporary one, removed with everything
// in it when the test is done.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testing_support {

struct ScratchDir {
  std::filesystem::path dir;
  explicit ScratchDir(const std::string& prefix = "salon") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    dir = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(dir); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

}  // namespace testing_support
