#include "engine/storage/key_value_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kVersionLine = "salon-kv 1";
// A store of a few settings is tiny; a huge file is damaged or not ours.
constexpr std::size_t kMaxFileBytes = 4u << 20;

bool plain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%'; }

std::string escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (plain(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strict inverse of escape(): anything escape() would not write is refused.
std::optional<std::string> unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto c = static_cast<unsigned char>(field[i]);
    if (c != '%') {
      if (!plain(c)) return std::nullopt;
      out += static_cast<char>(c);
      continue;
    }
    if (i + 2 >= field.size()) return std::nullopt;
    const int hi = hexDigit(field[i + 1]);
    const int lo = hexDigit(field[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    const auto byte = static_cast<unsigned char>(hi * 16 + lo);
    if (plain(byte)) return std::nullopt;
    out += static_cast<char>(byte);
    i += 2;
  }
  return out;
}

template <typename T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = line.find(' ', start);
    fields.push_back(line.substr(start, space - start));
    if (space == std::string_view::npos) return fields;
    start = space + 1;
  }
}

using Values = std::map<std::string, std::variant<int, std::string>>;

// Parses a whole file; on failure describes the first problem in `error`.
std::optional<Values> parse(std::string_view text, std::string& error) {
  Values values;
  if (text.empty() || text.back() != '\n') {
    error = "it does not end with a complete line";
    return std::nullopt;
  }
  std::size_t lineNo = 0;
  bool ended = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t eol = text.find('\n', pos);
    const std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;
    auto bad = [&](const char* what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    if (ended) return bad("text after the end line");
    if (lineNo == 1) {
      if (line != kVersionLine) return bad("not a store file of version 1");
      continue;
    }
    const auto fields = splitFields(line);
    if (fields.size() == 2 && fields[0] == "end") {
      const auto count = parseNumber<std::size_t>(fields[1]);
      if (!count || *count != values.size()) return bad("entry count does not match");
      ended = true;
      continue;
    }
    if (fields.size() != 3 || (fields[0] != "i" && fields[0] != "s")) return bad("unknown entry");
    auto key = unescape(fields[1]);
    if (!key) return bad("badly escaped key");
    if (values.count(*key) != 0) return bad("repeated key");
    if (fields[0] == "i") {
      const auto number = parseNumber<int>(fields[2]);
      if (!number) return bad("bad integer");
      values.emplace(std::move(*key), *number);
    } else {
      auto value = unescape(fields[2]);
      if (!value) return bad("badly escaped value");
      values.emplace(std::move(*key), std::move(*value));
    }
  }
  if (!ended) {
    error = "the end line is missing";
    return std::nullopt;
  }
  return values;
}

std::string serialize(const Values& values) {
  std::string out(kVersionLine);
  out += '\n';
  for (const auto& [key, value] : values) {
    if (const int* number = std::get_if<int>(&value)) {
      out += "i " + escape(key) + ' ' + std::to_string(*number) + '\n';
    } else {
      out += "s " + escape(key) + ' ' + escape(std::get<std::string>(value)) + '\n';
    }
  }
  out += "end " + std::to_string(values.size()) + '\n';
  return out;
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Reads the file; nothing with errno set when it cannot be read.
std::optional<std::string> readWhole(const std::string& path, bool& tooLarge) {
  tooLarge = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string data;
  char chunk[8192];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return std::nullopt;
    }
    if (got == 0) break;
    data.append(chunk, static_cast<std::size_t>(got));
    if (data.size() > kMaxFileBytes) {
      tooLarge = true;
      break;
    }
  }
  ::close(fd);
  return data;
}

bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Temporary file, sync, rename, directory sync. On failure returns what
// failed, with errno; the temporary file is removed.
const char* replaceAtomically(const std::string& path, const std::string& data) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create the temporary file";
  const char* failed = nullptr;
  int error = 0;
  if (!writeAll(fd, data)) {
    failed = "cannot write";
  } else if (::fsync(fd) != 0) {
    failed = "cannot sync";
  }
  if (failed != nullptr) error = errno;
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

}  // namespace

bool KeyValueStore::open(const std::string& filePath) {
  path_ = filePath;
  values_.clear();
  dirty_ = false;
  blocked_ = false;

  // A temporary file only survives a save that was cut short; the real file
  // still holds the last complete save.
  const std::string tmp = path_ + ".tmp";
  if (exists(tmp)) {
    if (::unlink(tmp.c_str()) == 0) {
      logLine("storage", "removed %s left by an unfinished save", tmp.c_str());
    } else {
      logLine("storage", "cannot remove %s left by an unfinished save: %s", tmp.c_str(),
              std::strerror(errno));
    }
  }

  bool tooLarge = false;
  auto text = readWhole(path_, tooLarge);
  std::string problem;
  if (!text) {
    if (errno == ENOENT) return true;  // first run
    problem = std::string("it cannot be read (") + std::strerror(errno) + ")";
  } else if (tooLarge) {
    problem = "it is larger than a store can be";
  } else if (auto parsed = parse(*text, problem)) {
    values_ = std::move(*parsed);
    return true;
  }

  std::string aside = path_ + ".corrupt";
  for (int n = 1; exists(aside) && n < 1000; ++n) aside = path_ + ".corrupt." + std::to_string(n);
  bool moved = false;
  if (exists(aside)) {
    errno = EEXIST;  // a thousand earlier copies: keep them all, and this one
  } else {
    moved = ::rename(path_.c_str(), aside.c_str()) == 0;
  }
  if (moved) {
    logLine("storage", "%s is damaged (%s); moved to %s, starting empty", path_.c_str(),
            problem.c_str(), aside.c_str());
  } else {
    blocked_ = true;
    logLine("storage",
            "%s is damaged (%s) and cannot be moved aside (%s); it is kept and will not be "
            "saved over",
            path_.c_str(), problem.c_str(), std::strerror(errno));
  }
  return false;
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* number = std::get_if<int>(&it->second);
  return number ? *number : defaultValue;
}

std::string KeyValueStore::getString(const std::string& key,
                                     const std::string& defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* text = std::get_if<std::string>(&it->second);
  return text ? *text : defaultValue;
}

void KeyValueStore::setInt(const std::string& key, int value) { set(key, value); }
void KeyValueStore::setString(const std::string& key, const std::string& value) { set(key, value); }

void KeyValueStore::set(const std::string& key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;  // unchanged: nothing to save
  values_.insert_or_assign(key, std::move(value));
  dirty_ = true;
}

bool KeyValueStore::flush() {
  if (!dirty_) return true;
  if (path_.empty()) {
    logLine("storage", "cannot save: no store file was opened");
    return false;
  }
  if (blocked_) {
    logLine("storage", "not saving over the damaged %s", path_.c_str());
    return false;
  }
  if (const char* failed = replaceAtomically(path_, serialize(values_))) {
    logLine("storage", "cannot save %s: %s: %s", path_.c_str(), failed, std::strerror(errno));
    return false;
  }
  dirty_ = false;
  files().notifyWritten(path_);
  return true;
}

}  // namespace engine
