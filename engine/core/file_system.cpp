/*
 * Finds assets by name, reads them whole and replaces files atomically. Asset lookups check the
 * name, then ask the platform's source when one is set, and otherwise search the folders indexed
 * by setAssetRoot, which must therefore run first. Without a source, readAsset goes through
 * resolve for the path and readFile for the bytes. Saving is separate: writablePath builds a path
 * in the writable folder, replaceFile swaps in new contents, and temporariesOf lists what an
 * interrupted save left behind.
 */
#include "engine/core/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// The result can be opened as it stands: "save" gives ".", "/save" gives "/" and "a/b/save" gives
// "a/b".
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Loops because write may accept only part of the data. On false, errno holds the reason, which
// replaceFile passes on to its caller.
bool writeAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
    // A signal arrived before any byte was written, so the same range is tried again.
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      // A write of zero bytes sets no errno, so one is supplied here; retrying instead could loop
      // forever.
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Creates a temporary file of its own beside `path`: a fresh name, made
// with O_EXCL and O_NOFOLLOW, so a link or FIFO planted at that name is never
// followed or opened. A leftover at the name (a crashed run with the same
// pid) is unlinked, which removes the entry itself, never a link's target.
int createTemporary(const std::string& path, std::string& tmp) {
  // Shared by all calls, and atomic, so two saves in this process get different temporary names
  // even from different threads.
  static std::atomic<unsigned> counter{0};
  tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
    ::unlink(tmp.c_str());
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

// The order matters: the data is synced before the rename, so the final name does not come to
// point at contents that have not reached the disk.
const char* FileSystem::replaceFile(const std::string& path, std::string_view data) {
  std::string tmp;
  const int fd = createTemporary(path, tmp);
  if (fd < 0) return "cannot create the temporary file";
  const char* failed = nullptr;
  int error = 0;
  if (!writeAll(fd, data)) {
    failed = "cannot write";
  } else if (::fsync(fd) != 0) {
    failed = "cannot sync";
  }
  // Saved now because the close and unlink below may overwrite errno.
  if (failed != nullptr) error = errno;
  // The descriptor is closed whatever happened before, but a close error counts only when no
  // earlier step failed.
  if (::close(fd) != 0 && failed == nullptr) {
    failed = "cannot close";
    error = errno;
  }
  if (failed == nullptr && ::rename(tmp.c_str(), path.c_str()) != 0) {
    failed = "cannot rename";
    error = errno;
  }
  if (failed != nullptr) {
    ::unlink(tmp.c_str());
    errno = error;
    return failed;
  }
  // Makes the rename itself durable. The new file is already in place, so a
  // directory that cannot be synced (some file systems refuse) is not a
  // failure of the save.
  const int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return nullptr;
}

std::vector<std::string> FileSystem::temporariesOf(const std::string& path) {
  const std::string dir = directoryOf(path);
  // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is the file name.
  const std::string prefix = path.substr(path.rfind('/') + 1) + ".tmp";
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // At least one character must follow the dot: for "save", both "save.tmp" and "save.tmp.12.0"
    // match, while "save.tmp." and "save.tmpx" do not.
    if (name == prefix || (name.size() > prefix.size() + 1 && name.compare(0, prefix.size() + 1, prefix + ".") == 0))
      found.push_back(dir + "/" + name);
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

// Inner slashes are allowed, as set copies such as "2x/a.png" need them. Two dots in a row are
// refused anywhere, even in "a..b".
bool FileSystem::isSafeName(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  if (name.find('\\') != std::string::npos) return false;
  if (name.find("..") != std::string::npos) return false;
  // A zero byte would end the name early once it is passed on as a C string.
  if (name.find('\0') != std::string::npos) return false;
  return true;
}

void FileSystem::setAssetRoot(const std::string& root) {
  root_ = root;
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  searchDirs_.clear();
  // The root comes first, so a file directly in it wins over one of the same name in a sub-folder.
  searchDirs_.push_back(root_);
  std::error_code ec;
  std::vector<std::string> subs;
  for (const auto& entry : fs::directory_iterator(root_, ec)) {
    if (entry.is_directory(ec) && !isPictureSetFolder(entry.path().filename().string()))
      subs.push_back(entry.path().string());
  }
  // Among sub-folders the alphabetically first one holding a name wins, whatever order the disk
  // lists them in.
  std::sort(subs.begin(), subs.end());
  searchDirs_.insert(searchDirs_.end(), subs.begin(), subs.end());
}

// Accepts "2x" to "9x", the same range hasSharperPictureSet tries.
bool FileSystem::isPictureSetFolder(std::string_view folder) {
  return folder.size() == 2 && folder[0] >= '2' && folder[0] <= '9' && folder[1] == 'x';
}

std::string FileSystem::setCopyName(int set, const std::string& name) {
  return set <= 1 ? name : std::to_string(set) + "x/" + name;
}

bool FileSystem::hasPictureSet(int set) const {
  if (set <= 1 || source_) return true;
  std::error_code ec;
  return !root_.empty() && fs::is_directory(root_ + "/" + setCopyName(set, ""), ec);
}

bool FileSystem::hasSharperPictureSet() const {
  if (source_) return true;
  for (int set = 2; set <= 9; ++set)
    if (hasPictureSet(set)) return true;
  return false;
}

// Looks only at the exact place under the root, not through the search folders: set 2 of "a.png"
// is "2x/a.png".
bool FileSystem::hasSetCopy(int set, const std::string& name) const {
  if (set <= 1 || !isSafeName(name)) return false;
  const std::string copy = setCopyName(set, name);
  if (source_) return source_->contains(copy);
  std::error_code ec;
  return !root_.empty() && fs::is_regular_file(root_ + "/" + copy, ec);
}

bool FileSystem::hasAsset(const std::string& name) const {
  // resolve does its own logging, so a refused or missing name gets one line here too.
  if (!source_) return resolve(name).has_value();
  if (!isSafeName(name)) {
    logLine("files", "refused asset name \"%s\"", name.c_str());
    return false;
  }
  if (source_->contains(name)) return true;
  logLine("files", "asset \"%s\" not found", name.c_str());
  return false;
}

bool FileSystem::containsAsset(const std::string& name) const {
  if (!isSafeName(name)) return false;
  if (source_) return source_->contains(name);
  std::error_code ec;
  return std::any_of(searchDirs_.begin(), searchDirs_.end(),
                     [&](const std::string& dir) { return fs::is_regular_file(dir + "/" + name, ec); });
}

// With a source set, a name can exist and still give nothing here, because the source may have no
// file path for it.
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

std::optional<std::vector<unsigned char>> FileSystem::readFile(const std::string& path, size_t maxBytes) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the type is checked next,
  // on the open descriptor, so the file checked is the file read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    logLine("files", "\"%s\" is not a regular file; not read", path.c_str());
    ::close(fd);
    return std::nullopt;
  }
  // Shared by the check on the reported size and the one inside the read loop; it closes the
  // descriptor, so callers just return its result.
  auto tooLarge = [&] {
    logLine("files", "\"%s\" is larger than %zu bytes; not read", path.c_str(), maxBytes);
    ::close(fd);
    return std::nullopt;
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
  // Read straight into place. The size on disk may change while we read; the
  // count read is what counts, and a file that grew gets more room.
  std::vector<unsigned char> data(static_cast<size_t>(st.st_size) + 1);
  const size_t room = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;  // one past the limit shows a grown file
  size_t used = 0;
  bool failed = false;
  for (;;) {
    // Doubles the buffer up to the limit plus one. It still grows at that cap, because a buffer
    // filled to limit plus one has already returned as too large.
    if (used == data.size()) data.resize(std::min(room, data.size() * 2));
    const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = n < 0;
      break;
    }
    used += static_cast<size_t>(n);
    if (used > maxBytes) return tooLarge();
  }
  ::close(fd);
  if (failed) return std::nullopt;
  // Drops the spare room, including when the file shrank during the read.
  data.resize(used);
  return data;
}

std::optional<std::vector<unsigned char>> FileSystem::readAsset(const std::string& name) const {
  if (source_) {
    // Asked first so that a refused or missing name is logged as such, apart from a failed read.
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
  // A failure is only logged; the folder stays set, and writablePath still builds paths in it.
  if (ec) logLine("files", "cannot create writable directory \"%s\": %s", writable_.c_str(), ec.message().c_str());
}

std::optional<std::string> FileSystem::writablePath(const std::string& name) const {
  // Stricter than for assets: no slash at all, so files land directly in the writable folder.
  if (!isSafeName(name) || name.find('/') != std::string::npos) {
    logLine("files", "refused file name \"%s\"", name.c_str());
    return std::nullopt;
  }
  // With no folder set the name would land in the filesystem root.
  if (writable_.empty()) {
    logLine("files", "no writable folder for \"%s\"", name.c_str());
    return std::nullopt;
  }
  return writable_ + "/" + name;
}

}  // namespace engine
