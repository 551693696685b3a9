#include "engine/core/file_system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {

FileSystem& files() {
  static FileSystem instance;
  return instance;
}

bool FileSystem::isSafeName(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  if (name.find('\\') != std::string::npos) return false;
  if (name.find("..") != std::string::npos) return false;
  if (name.find('\0') != std::string::npos) return false;
  return true;
}

void FileSystem::setAssetRoot(const std::string& root) {
  root_ = root;
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  searchDirs_.clear();
  searchDirs_.push_back(root_);
  std::error_code ec;
  std::vector<std::string> subs;
  for (const auto& entry : fs::directory_iterator(root_, ec)) {
    if (entry.is_directory(ec)) subs.push_back(entry.path().string());
  }
  std::sort(subs.begin(), subs.end());
  searchDirs_.insert(searchDirs_.end(), subs.begin(), subs.end());
}

bool FileSystem::hasAsset(const std::string& name) const {
  if (!source_) return resolve(name).has_value();
  if (!isSafeName(name)) {
    logLine("files", "refused asset name \"%s\"", name.c_str());
    return false;
  }
  if (source_->contains(name)) return true;
  logLine("files", "asset \"%s\" not found", name.c_str());
  return false;
}

std::optional<std::string> FileSystem::resolve(const std::string& name) const {
  if (!isSafeName(name)) {
    logLine("files", "refused asset name \"%s\"", name.c_str());
    return std::nullopt;
  }
  if (source_) {
    if (auto path = source_->path(name)) return path;
    logLine("files", "asset \"%s\" has no file path", name.c_str());
    return std::nullopt;
  }
  std::error_code ec;
  for (const std::string& dir : searchDirs_) {
    std::string path = dir + "/" + name;
    if (fs::is_regular_file(path, ec)) return path;
  }
  logLine("files", "asset \"%s\" not found", name.c_str());
  return std::nullopt;
}

std::optional<std::vector<unsigned char>> FileSystem::readFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<unsigned char> data;
  unsigned char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return data;
}

std::optional<std::vector<unsigned char>> FileSystem::readAsset(const std::string& name) const {
  if (source_) {
    if (!hasAsset(name)) return std::nullopt;
    auto data = source_->read(name);
    if (!data) logLine("files", "cannot read asset \"%s\"", name.c_str());
    return data;
  }
  auto path = resolve(name);
  if (!path) return std::nullopt;
  auto data = readFile(*path);
  if (!data) logLine("files", "cannot read asset \"%s\"", name.c_str());
  return data;
}

void FileSystem::setWritableDir(const std::string& dir) {
  writable_ = dir;
  while (writable_.size() > 1 && writable_.back() == '/') writable_.pop_back();
  std::error_code ec;
  fs::create_directories(writable_, ec);
  if (ec) logLine("files", "cannot create writable directory \"%s\": %s", writable_.c_str(), ec.message().c_str());
}

std::optional<std::string> FileSystem::writablePath(const std::string& name) const {
  if (!isSafeName(name) || name.find('/') != std::string::npos) {
    logLine("files", "refused file name \"%s\"", name.c_str());
    return std::nullopt;
  }
  return writable_ + "/" + name;
}

std::string FileSystem::defaultWritableDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/beauty-salon";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/beauty-salon";
  return "./salon-data";
}

}  // namespace engine
