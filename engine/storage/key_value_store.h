// The game's small persistent key-value store: integers and strings by key,
// kept in one text file in the writable directory.
//
// File format (UTF-8 agnostic: keys and values are byte strings):
//   salon-kv 1              version line
//   i <key> <int>           an integer entry, decimal
//   s <key> <value>         a string entry
//   end <count>             number of entries; must be the last line
// Fields are separated by one space and every line ends in '\n'. In keys and
// string values every byte that is not printable ASCII, and the space and '%',
// is written as %XX (two upper-case hex digits), so a field never contains a
// space or a line break. Entries are sorted by key; a key appears once.
//
// Saving is atomic: flush() writes a fresh temporary file in the same
// directory (FileSystem::replaceFile), syncs it, renames it over the file and
// syncs the directory, so a crash leaves the old file or the new one, never a
// mix. open() deletes leftover temporary files. A file that cannot be read or parsed is renamed to "<file>.corrupt"
// (or "<file>.corrupt.N" when that exists), logged with one line under the tag
// "storage", and the store starts empty; nothing is overwritten unseen.
// Anything but a regular file at the path (a FIFO, a directory) is neither
// read, moved nor replaced: open() logs it and the store runs without saving.
//
// Main thread only (it logs).
#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

class KeyValueStore {
 public:
  // Loads filePath, replacing what the store held. True when the file was read
  // or does not exist yet; false when it had to be set aside (or, failing
  // that, left in place: then flush() refuses to overwrite it), and false
  // when the path is not a regular file (flush() then refuses too).
  bool open(const std::string& filePath);
  const std::string& path() const { return path_; }

  // A key holds one value; reading it as the other kind gives the default.
  int getInt(const std::string& key, int defaultValue = 0) const;
  std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
  void setInt(const std::string& key, int value);
  void setString(const std::string& key, const std::string& value);

  // Saves the changes since the last successful save; with none it writes
  // nothing and returns true. On failure the values stay in memory (and
  // unsaved, for the next flush) and one line is logged.
  bool flush();
  bool hasUnsavedChanges() const { return dirty_; }

 private:
  using Value = std::variant<int, std::string>;
  void set(const std::string& key, Value value);

  std::string path_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  std::string blocked_;  // why saving is refused: a damaged file kept, or not a regular file
};

}  // namespace engine
