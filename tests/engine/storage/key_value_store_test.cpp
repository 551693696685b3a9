/*
 * Drives a store through real files and checks what a later open finds there. The usual path is
 * open, set values, flush, then a second store object on the same path, because only a new open
 * shows what reached the disk. Damaged and leftover files are written by hand in the store's text
 * form: a version line, one line per entry tagged i or s, and an end line with the number of
 * entries. The fixture gives every test its own temporary directory, and captured log lines show
 * whether a problem was reported.
 */
#include "engine/storage/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct LogCapture : testing_support::LogCapture {
  LogCapture() : testing_support::LogCapture("storage") {}
};

// Reads in binary mode so that line breaks and NUL bytes compare exactly. A file that cannot be
// opened reads as empty text.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the whole text is in the file before
// the caller goes on. Existing content is replaced.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class KeyValueStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, and
    // dir_ may be taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "salon_kv_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "UserDefault.kv";
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  fs::path file_;
};

// Keys and values with spaces, line breaks, '%', control bytes, NUL and UTF-8.
const std::vector<std::string> kAwkward = {
    "",
    "Eye_shadoNo",
    "two words",
    "line one\nline two\r\n",
    "100% %41 %zz",
    std::string("nul\0byte", 8),
    "\t\x01\x7f\xff",
    "rouge à lèvres \u2014 \U0001F484",
};

TEST_F(KeyValueStoreTest, EveryKeyAndValueSurvivesARoundTrip) {
  {
    KeyValueStore store;
    EXPECT_TRUE(store.open(file_.string()));  // no file yet: a fresh, empty store
    store.setInt("LipsNo", 4);
    store.setInt("min", INT_MIN);
    store.setInt("max", INT_MAX);
    for (std::size_t i = 0; i < kAwkward.size(); ++i) {
      // Pairs each string as a key with the one three places on as a value, so all eight are tried
      // in both roles. At i = 5 the index wraps: (5 + 3) % 8 = 0, the empty value.
      store.setString("key " + kAwkward[i], kAwkward[(i + 3) % kAwkward.size()]);
    }
    store.setString("LipsNo", "now text");  // a key changes kind
    store.setInt("LipsNo", 5);
    ASSERT_TRUE(store.flush());
  }
  // One line per entry plus the version and end lines: escaping keeps breaks out.
  const std::string text = readText(file_);
  // rfind limited to position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(text.rfind("salon-kv 1\n", 0), 0u);
  // Here 8 + 3 + 2 = 13 lines. The three integer entries are LipsNo, min and max; LipsNo was set
  // three times but must appear once.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(kAwkward.size() + 3 + 2));

  KeyValueStore again;
  EXPECT_TRUE(again.open(file_.string()));
  EXPECT_EQ(again.getInt("LipsNo", -1), 5);
  EXPECT_EQ(again.getInt("min"), INT_MIN);
  EXPECT_EQ(again.getInt("max"), INT_MAX);
  for (std::size_t i = 0; i < kAwkward.size(); ++i) {
    EXPECT_EQ(again.getString("key " + kAwkward[i], "?"), kAwkward[(i + 3) % kAwkward.size()]) << i;
  }
  EXPECT_EQ(again.getInt("key two words", 42), 42);  // a string read as an integer
  EXPECT_EQ(again.getString("LipsNo", "default"), "default");
  EXPECT_EQ(again.getInt("absent", 7), 7);
  // Values read from the file do not count as changes, and neither do the failed lookups above.
  EXPECT_FALSE(again.hasUnsavedChanges());
}

TEST_F(KeyValueStoreTest, FlushWithoutChangesWritesNothing) {
  KeyValueStore store;
  store.open(file_.string());
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(fs::exists(file_));  // nothing set: no file at all

  store.setInt("BlusherNo", 2);
  ASSERT_TRUE(store.flush());
  // With the file deleted behind the store's back, a flush that writes anything would show up as
  // the file coming back.
  fs::remove(file_);
  EXPECT_TRUE(store.flush());
  store.setInt("BlusherNo", 2);  // the same value again is no change
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(fs::exists(file_));

  store.setInt("BlusherNo", 3);
  ASSERT_TRUE(store.flush());
  EXPECT_TRUE(fs::exists(file_));
}

TEST_F(KeyValueStoreTest, LeftoverTemporaryFileNeverReplacesTheSavedOne) {
  {
    KeyValueStore store;
    store.open(file_.string());
    store.setInt("Eye_shadoNo", 3);
    ASSERT_TRUE(store.flush());
  }
  const fs::path tmp = file_.string() + ".tmp";
  // The leftover has no end line and holds 9 where the saved file holds 3, so the value read below
  // tells which of the two was loaded.
  writeText(tmp, "salon-kv 1\ni Eye_shadoNo 9\n");  // a save cut off before its rename
  LogCapture log;
  KeyValueStore store;
  EXPECT_TRUE(store.open(file_.string()));
  EXPECT_EQ(store.getInt("Eye_shadoNo"), 3);
  EXPECT_FALSE(fs::exists(tmp));
  // Capturing began after the first store was done, so this one line comes from the open that met
  // the leftover.
  EXPECT_EQ(log.lines.size(), 1u);
}

// A writer killed at random moments of its saves always leaves a complete
// file: the one before or the one being written.
TEST_F(KeyValueStoreTest, KilledWriterLeavesTheOldOrTheNewFile) {
  const std::string big(20000, 'x');  // big enough that a save takes a while
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this block: its loop has no exit, so it cannot run on into the
      // parent's checks or the remaining tests. Only the signal ends it.
      KeyValueStore store;
      store.open(file_.string());
      for (int n = 0;; ++n) {
        store.setInt("LipsNo", n);
        // Both entries carry the same n, which lets the parent notice a file that mixes two saves.
        store.setString("pad", big + std::to_string(n));
        store.flush();
      }
    }
    // The wait grows from 3 ms in round 0 to 3000 + 11 * 1700 = 21700 microseconds in round 11, so
    // the kill lands at different points of the saving.
    usleep(static_cast<useconds_t>(3000 + round * 1700));
    kill(child, SIGKILL);
    // Reaps the child and makes sure it is gone before the parent opens the same path.
    waitpid(child, nullptr, 0);

    LogCapture log;
    KeyValueStore store;
    const bool loaded = store.open(file_.string());
    // A kill may leave a temporary file, whose removal is logged, so other lines are allowed and
    // only a report of damage fails.
    for (const auto& line : log.lines) EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
    ASSERT_TRUE(loaded) << "round " << round;
    // A child killed before its first save completes may leave no file at all; the open must still
    // succeed then.
    if (fs::exists(file_)) {
      const int n = store.getInt("LipsNo", -1);
      EXPECT_GE(n, 0);
      EXPECT_EQ(store.getString("pad"), big + std::to_string(n));
    }
  }
}

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  const std::string good = "salon-kv 1\ni LipsNo 4\ns note hi\nend 2\n";
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text breaks one rule of the format. "cut short" loses its last four characters, so the
  // end line shrinks to "en"; 2147483648 is INT_MAX + 1; the explicit length 10 keeps the trailing
  // NUL bytes of the binary case.
  const Case cases[] = {
      {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 4)},
      {"no end line", "salon-kv 1\ni LipsNo 4\n"},
      {"count mismatch", "salon-kv 1\ni LipsNo 4\nend 3\n"},
      {"other version", "salon-kv 2\nend 0\n"},
      {"bad integer", "salon-kv 1\ni LipsNo 4x\nend 1\n"},
      {"integer overflow", "salon-kv 1\ni LipsNo 2147483648\nend 1\n"},
      {"bad escape", "salon-kv 1\ns note %4\nend 1\n"},
      {"raw space in value", "salon-kv 1\ns note a b\nend 1\n"},
      {"repeated key", "salon-kv 1\ni a 1\ni a 2\nend 2\n"},
      {"text after end", good + "i z 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from an empty directory keeps the name ".corrupt" free for each case; with an
    // earlier one still there, the file would be moved to a numbered name instead.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    writeText(file_, c.text);
    LogCapture log;
    KeyValueStore store;
    EXPECT_FALSE(store.open(file_.string()));
    EXPECT_EQ(store.getInt("LipsNo", -1), -1);
    // Has to be an ASSERT, since the next check indexes lines[0].
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(".corrupt"), std::string::npos) << log.lines[0];
    EXPECT_EQ(readText(file_.string() + ".corrupt"), c.text);
    EXPECT_FALSE(fs::exists(file_));
  }
  // The same content in good form loads.
  writeText(file_, good);
  KeyValueStore store;
  ASSERT_TRUE(store.open(file_.string()));
  EXPECT_EQ(store.getInt("LipsNo"), 4);
  EXPECT_EQ(store.getString("note"), "hi");
}

TEST_F(KeyValueStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirst) {
  LogCapture log;
  writeText(file_, "first damage");
  KeyValueStore store;
  EXPECT_FALSE(store.open(file_.string()));
  store.setInt("LipsNo", 1);
  // The damaged file was moved away, so this flush puts a good one at the path, which the next
  // write then spoils again.
  ASSERT_TRUE(store.flush());
  writeText(file_, "second damage");
  EXPECT_FALSE(store.open(file_.string()));
  EXPECT_EQ(readText(file_.string() + ".corrupt"), "first damage");
  EXPECT_EQ(readText(file_.string() + ".corrupt.1"), "second damage");
}

TEST_F(KeyValueStoreTest, UnwritableDirectoryFailsTheFlushButKeepsTheValues) {
  // Root ignores permission bits; sysfs refuses new files even to root.
  fs::path readOnly = dir_ / "locked";
  if (geteuid() == 0) {
    readOnly = "/sys";
  } else {
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  }
  // Tries a real write rather than trusting the permission bits, and skips the test where the
  // write succeeds.
  const fs::path probe = readOnly / "salon_probe";
  if (std::ofstream(probe)) {
    fs::remove(probe);
    GTEST_SKIP() << readOnly << " is writable here";
  }
  LogCapture log;
  KeyValueStore store;
  // There is no file to read here, so the open succeeds; only the write in flush can fail.
  EXPECT_TRUE(store.open((readOnly / "UserDefault.kv").string()));
  store.setInt("Eye_shadoNo", 6);
  store.setString("name", "Mia");
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_EQ(store.getInt("Eye_shadoNo"), 6);
  EXPECT_EQ(store.getString("name"), "Mia");
  // The failed flush left the changes marked as unsaved. Had it cleared that mark, this call would
  // find nothing to write and return true.
  EXPECT_FALSE(store.flush());  // still unsaved, still refused
}

}  // namespace
}  // namespace engine
