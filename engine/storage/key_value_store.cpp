/*
 * Keeps integer and string settings in memory, backed by a text file with a version line, one line
 * per entry and a closing count. `open` replaces whatever is in memory with the file's entries,
 * accepting the file whole or not at all. The setters change memory only and mark it dirty;
 * `flush` then rewrites the entire file. A file that can be neither used nor moved aside sets
 * `blocked_`, which makes `flush` refuse to write over it until the next `open`.
 */
#include "engine/storage/key_value_store.h"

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

// Bytes 0x21 to 0x7e except '%' stand for themselves. Space and newline must not, since they
// separate fields and lines.
bool plain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%'; }

// Turns "a b%" into "a%20b%25". Empty text gives an empty field, which `splitFields` preserves.
std::string escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Read as unsigned, so that a byte above 127 gives a table index of 0 to 15 instead of a
  // negative one.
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

// Lower-case digits are refused because `escape` writes only upper case.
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
    // Two digits must follow the '%': "%20" passes with 2 < 3, while "%2" stops here with 2 >= 2.
    if (i + 2 >= field.size()) return std::nullopt;
    const int hi = hexDigit(field[i + 1]);
    const int lo = hexDigit(field[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    const auto byte = static_cast<unsigned char>(hi * 16 + lo);
    // "%41" is refused, since 'A' would have been written as itself. Each text therefore has just
    // one accepted spelling.
    if (plain(byte)) return std::nullopt;
    out += static_cast<char>(byte);
    i += 2;
  }
  return out;
}

// The whole text must be a number that fits T: "12x" leaves `ptr` short of the end, and an
// overflow sets `ec`.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// Adjacent spaces yield an empty field, so "s name " has three fields and an empty string value
// survives a save. The views point into the caller's text and must not outlive it.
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
  // Besides catching a cut-off file, this guarantees that the search for a newline below always
  // succeeds.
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
    // An entry has three fields, so a key spelled "end" is not taken for this line. The count
    // exposes missing entries: after two of them only "end 2" is accepted.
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

// The map is ordered by key, so equal contents always give the same text.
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

// Uses lstat so that a dangling symbolic link also counts as a name in use.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

// Returns true when the file was loaded or does not exist yet. On false the store is empty but
// usable in memory.
bool KeyValueStore::open(const std::string& filePath) {
  path_ = filePath;
  values_.clear();
  dirty_ = false;
  blocked_.clear();

  // A temporary file only survives a save that was cut short; the real file
  // still holds the last complete save.
  for (const std::string& tmp : FileSystem::temporariesOf(path_)) {
    if (::unlink(tmp.c_str()) == 0) {
      logLine("storage", "removed %s left by an unfinished save", tmp.c_str());
    } else {
      logLine("storage", "cannot remove %s left by an unfinished save: %s", tmp.c_str(), std::strerror(errno));
    }
  }

  // Looked at before it is opened: a FIFO at the path would block the open.
  struct stat st {};
  std::string problem;
  if (::stat(path_.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;  // first run
    problem = std::string("it cannot be read (") + std::strerror(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    // Not ours to move or replace: play on, keeping settings in memory only.
    blocked_ = "it is not a regular file";
    logLine("storage", "%s is not a regular file; running without saving", path_.c_str());
    return false;
  } else if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
    problem = "it is larger than a store can be";
  } else if (auto bytes = FileSystem::readFile(path_, kMaxFileBytes); !bytes) {
    problem = std::string("it cannot be read (") + std::strerror(errno) + ")";
  } else if (auto parsed =
                 parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), problem)) {
    values_ = std::move(*parsed);
    return true;
  }

  // Reached only with `problem` set. If ".corrupt" and ".corrupt.1" are taken, the loop settles on
  // ".corrupt.2"; the last name tried is ".corrupt.999".
  std::string aside = path_ + ".corrupt";
  for (int n = 1; exists(aside) && n < 1000; ++n) aside = path_ + ".corrupt." + std::to_string(n);
  bool moved = false;
  // Checked again because the loop may have run out of names, and a rename would replace an
  // existing file.
  if (exists(aside)) {
    errno = EEXIST;  // a thousand earlier copies: keep them all, and this one
  } else {
    moved = ::rename(path_.c_str(), aside.c_str()) == 0;
  }
  // After a successful move `blocked_` stays empty, so the next `flush` with changes can create a
  // new file at the path.
  if (moved) {
    logLine("storage", "%s is damaged (%s); moved to %s, starting empty", path_.c_str(), problem.c_str(),
            aside.c_str());
  } else {
    blocked_ = "it is damaged";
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
  // A key holding the other type is treated like a missing one; nothing is converted.
  const int* number = std::get_if<int>(&it->second);
  return number ? *number : defaultValue;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* text = std::get_if<std::string>(&it->second);
  return text ? *text : defaultValue;
}

void KeyValueStore::setInt(const std::string& key, int value) { set(key, value); }
void KeyValueStore::setString(const std::string& key, const std::string& value) { set(key, value); }

void KeyValueStore::set(const std::string& key, Value value) {
  auto it = values_.find(key);
  // The comparison includes the type, so replacing the integer 1 with the string "1" counts as a
  // change.
  if (it != values_.end() && it->second == value) return;  // unchanged: nothing to save
  values_.insert_or_assign(key, std::move(value));
  dirty_ = true;
}

bool KeyValueStore::flush() {
  // Tested first, so a store without changes reports success even when it is blocked or was never
  // opened.
  if (!dirty_) return true;
  if (path_.empty()) {
    logLine("storage", "cannot save: no store file was opened");
    return false;
  }
  if (!blocked_.empty()) {
    logLine("storage", "not saving over %s: %s", path_.c_str(), blocked_.c_str());
    return false;
  }
  // A null result means success; otherwise it is text for the log. On failure `dirty_` stays set,
  // so a later `flush` tries again.
  if (const char* failed = FileSystem::replaceFile(path_, serialize(values_))) {
    logLine("storage", "cannot save %s: %s: %s", path_.c_str(), failed, std::strerror(errno));
    return false;
  }
  dirty_ = false;
  files().notifyWritten(path_);
  return true;
}

}  // namespace engine
