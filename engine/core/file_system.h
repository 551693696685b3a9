// Asset lookup by bare file name and the writable directory.
//
// Assets live under one root; a name is looked up directly under it, then in
// each of its immediate sub-folders (images/, sounds/, particles/ ...), so the
// game always names files without a folder. Names that could leave the root
// (containing "..", a backslash, or starting with "/") are refused with a log
// line and never opened.
//
// The root's "2x" and "3x" folders hold the sharper picture sets: copies of
// pictures and particle files under the same bare names. They answer only a
// lookup of their set (setCopyName), never a plain one.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_source.h"

namespace engine {

class FileSystem {
 public:
  // Sets the asset root and indexes its sub-folders.
  void setAssetRoot(const std::string& root);
  const std::string& assetRoot() const { return root_; }

  // Assets from a platform's own source in place of the root's folders.
  void setAssetSource(std::shared_ptr<const AssetSource> source) { source_ = std::move(source); }
  // True once anything was set up: a root, a source, a writable directory or a listener.
  bool configured() const { return !root_.empty() || source_ || !writable_.empty() || writeListener_; }
  bool hasAssetSource() const { return source_ != nullptr; }
  // Whether the asset exists; a refused or missing name is logged.
  bool hasAsset(const std::string& name) const;
  // The same, quietly.
  bool containsAsset(const std::string& name) const;

  // Whether the root holds the folder of picture set `set` (2 or 3); set 1 is
  // the plain assets. A platform's source cannot list folders: it counts as
  // holding every set, and each missing copy falls back by name.
  bool hasPictureSet(int set) const;
  // Whether the root holds any set sharper than the plain pictures.
  bool hasSharperPictureSet() const;
  // Whether picture set `set` (2 or more) has its own copy of `name`; quiet.
  bool hasSetCopy(int set, const std::string& name) const;
  // The asset name of `name`'s copy in picture set `set`: "2x/NAME", or NAME for set 1.
  static std::string setCopyName(int set, const std::string& name);
  // A set folder's name ("2x", "3x") is kept out of the plain lookup.
  static bool isPictureSetFolder(std::string_view folder);

  // The picture set the runner was asked for (0: the game picks from the frame).
  void setRequestedPictureSet(int set) { requestedSet_ = set; }
  int requestedPictureSet() const { return requestedSet_; }

  // Full path of an existing asset, or nothing (with a log line) when the name
  // is refused or no such file exists.
  std::optional<std::string> resolve(const std::string& name) const;
  // Whole file contents; nothing when missing or unreadable.
  std::optional<std::vector<unsigned char>> readAsset(const std::string& name) const;

  // Writable directory, chosen by the platform; created when set. Ends
  // without a slash.
  void setWritableDir(const std::string& dir);
  const std::string& writableDir() const { return writable_; }
  // writableDir()/name for a safe bare name, or nothing (logged) when refused.
  std::optional<std::string> writablePath(const std::string& name) const;

  // Told after the game wrote a file of the writable directory (the store, a
  // saved picture), so a platform whose storage is not the disk can keep it.
  void setWriteListener(std::function<void(const std::string& path)> listener) { writeListener_ = std::move(listener); }
  void notifyWritten(const std::string& path) const {
    if (writeListener_) writeListener_(path);
  }

  static bool isSafeName(const std::string& name);
  // Whole contents of a regular file of at most maxBytes; nothing, with a log
  // line, for a larger file or one that is not regular (a FIFO would block),
  // and nothing unlogged when it cannot be opened.
  static constexpr size_t kMaxReadBytes = 32u << 20;
  static std::optional<std::vector<unsigned char>> readFile(const std::string& path, size_t maxBytes = kMaxReadBytes);
  // Puts data at path atomically: writes a fresh "<path>.tmp.<pid>.<n>"
  // beside it (never through a link or FIFO planted there), syncs it,
  // renames it over path and syncs the directory, so a crash leaves the old
  // file or the new one, never a mix. Nothing on success; otherwise which
  // step failed, with errno set (the temporary file is removed).
  static const char* replaceFile(const std::string& path, std::string_view data);
  // The temporary files a cut-short replaceFile of `path` may have left:
  // "<path>.tmp" (older saves) and "<path>.tmp.*", whatever their type.
  static std::vector<std::string> temporariesOf(const std::string& path);

 private:
  std::string root_;
  std::vector<std::string> searchDirs_;
  std::string writable_;
  std::shared_ptr<const AssetSource> source_;
  std::function<void(const std::string&)> writeListener_;
  int requestedSet_ = 0;
};

// The process's file access, one of the engine's services (see
// engine/scene/services.h), used by the engine's loaders.
FileSystem& files();

}  // namespace engine
