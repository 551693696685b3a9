#include "app/gallery.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/image.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "look_", kSuffix = ".png";
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// N from "look_N.png", or nothing for any other name.
std::optional<uint64_t> lookNumber(std::string_view name) {
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
      name.substr(name.size() - kSuffix.size()) != kSuffix)
    return std::nullopt;
  std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  uint64_t n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size() || n == 0) return std::nullopt;
  return n;
}

// Whether `name` is the temporary file of a look's write ("look_N.png.tmp"
// or "look_N.png.tmp.<pid>.<n>"): only a write cut short leaves one.
bool isLeftoverOfALook(std::string_view name) {
  constexpr std::string_view kTemporary = ".tmp";
  const size_t at = name.find(kTemporary);
  if (at == std::string_view::npos || !lookNumber(name.substr(0, at))) return false;
  const std::string_view rest = name.substr(at + kTemporary.size());
  return rest.empty() || (rest.size() > 1 && rest.front() == '.');
}

// Only the signature is read: enough to tell a picture from a truncated or foreign file.
bool startsLikePng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[sizeof kPngSignature] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  return in.gcount() == sizeof head && std::memcmp(head, kPngSignature, sizeof head) == 0;
}

}  // namespace

Gallery::Gallery(std::string folder) : folder_(std::move(folder)) { scan(); }

std::string Gallery::defaultFolder() {
  // No writable folder means no gallery, never one at the filesystem's root.
  const std::string& dir = engine::files().writableDir();
  return dir.empty() ? std::string() : dir + "/gallery";
}

void Gallery::scan() {
  looks_.clear();
  std::error_code ec;
  fs::directory_iterator it(folder_, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (isLeftoverOfALook(name)) {
      // Half a picture that no one will finish: it would only take up room.
      std::error_code removeError;
      if (fs::remove(it->path(), removeError))
        engine::logLine("gallery", "removed %s left by an unfinished save", name.c_str());
      else
        engine::logLine("gallery", "cannot remove %s left by an unfinished save: %s", name.c_str(),
                        removeError.message().c_str());
      continue;
    }
    std::optional<uint64_t> number = lookNumber(name);
    // A damaged look still holds its number, so it is never written over.
    if (number) next_ = std::max(next_, *number + 1);
    std::error_code typeError;
    if (!number || !it->is_regular_file(typeError) || !startsLikePng(it->path())) {
      engine::logLine("gallery", "skipped %s: not a kept look", name.c_str());
      continue;
    }
    looks_.push_back({*number, it->path().string()});
  }
  std::sort(looks_.begin(), looks_.end(), [](const Look& a, const Look& b) { return a.number > b.number; });
}

bool Gallery::keep(const engine::Image& picture) {
  if (picture.empty()) {
    engine::logLine("gallery", "nothing to keep: the picture is empty");
    return false;
  }
  if (folder_.empty()) {
    engine::logLine("gallery", "no writable folder: the look was not kept");
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    engine::logLine("gallery", "cannot make %s: %s", folder_.c_str(), ec.message().c_str());
    return false;
  }
  // A name that failed once is not tried again, so one blocked name cannot stop every later look.
  const uint64_t number = next_++;
  std::string path = folder_ + "/" + std::string(kPrefix) + std::to_string(number) + std::string(kSuffix);
  if (!engine::writePng(picture, path)) {
    engine::logLine("gallery", "could not keep the look in %s (disk full or not writable)", path.c_str());
    return false;
  }
  engine::files().notifyWritten(path);
  looks_.insert(looks_.begin(), {number, path});
  // An oldest look that cannot be deleted is only forgotten here (it is logged),
  // so the loop always ends.
  while (looks_.size() > kCapacity)
    if (!remove(looks_.size() - 1)) looks_.pop_back();
  return true;
}

bool Gallery::remove(size_t index) {
  if (index >= looks_.size()) return false;
  std::error_code ec;
  fs::remove(looks_[index].path, ec);
  if (ec) {
    engine::logLine("gallery", "could not delete %s: %s", looks_[index].path.c_str(), ec.message().c_str());
    return false;
  }
  engine::files().notifyWritten(looks_[index].path);
  looks_.erase(looks_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

bool handLookToHost(const std::string& lookPath) {
  auto bytes = engine::FileSystem::readFile(lookPath);
  auto shared = engine::files().writablePath("Image_Save.png");
  const char* failed = !bytes ? "reading the look" : !shared ? "naming the shared picture" : nullptr;
  if (!failed)
    failed = engine::FileSystem::replaceFile(*shared, {reinterpret_cast<const char*>(bytes->data()), bytes->size()});
  if (failed) {
    engine::logLine("gallery", "could not hand %s to the host: %s failed", lookPath.c_str(), failed);
    // The picture of an earlier share must not be shared in this one's place.
    std::error_code ec;
    if (shared && fs::remove(*shared, ec)) engine::files().notifyWritten(*shared);
    return false;
  }
  engine::files().notifyWritten(*shared);
  return true;
}
