// The looks a child kept: the newest 24 pictures as PNG files in one folder
// (normally writableDir()/gallery), newest first. Each file is named
// look_N.png with N one more than any number found in the folder, so names
// keep growing across launches and a new look never takes an old one's name.
// Files that are not looks (foreign names, leftover temporaries, damaged
// pictures) are skipped with a log line and left alone. A look that cannot
// be written is not counted and the kept ones stay as they were.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
struct Image;
}

class Gallery {
 public:
  static constexpr size_t kCapacity = 24;

  struct Look {
    uint64_t number;
    std::string path;
  };

  // Reads the folder as it is; it is made at the first keep.
  explicit Gallery(std::string folder);
  // The game's gallery folder: writableDir()/gallery; empty, so that nothing
  // is kept, when the game has no writable folder.
  static std::string defaultFolder();

  // Writes `picture` as the newest look, then drops the oldest beyond the
  // capacity. False, with a "gallery: ..." log line, when it was not written.
  bool keep(const engine::Image& picture);
  // Deletes look `index` (0 the newest) and its file; false when there is none
  // or the file could not be removed.
  bool remove(size_t index);

  const std::vector<Look>& looks() const { return looks_; }
  size_t count() const { return looks_.size(); }
  const std::string& folder() const { return folder_; }

 private:
  void scan();

  std::string folder_;
  std::vector<Look> looks_;  // newest first
  uint64_t next_ = 1;
};

// Copies a kept look over the picture the host shares and saves to the album
// (Image_Save.png in the writable directory); false, logged, when it failed,
// and then no older shared picture is left in its place.
bool handLookToHost(const std::string& lookPath);
