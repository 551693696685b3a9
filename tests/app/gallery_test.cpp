// The gallery of kept looks on a real folder: the order and the cap, names
// that keep growing across launches, files that are not looks, and writes
// that fail without costing a kept look.
#include "app/gallery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/render/image.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// A 2x2 picture whose first pixel's red tells the looks apart.
engine::Image picture(uint8_t red) {
  engine::Image image{.width = 2, .height = 2, .pixels = std::vector<uint8_t>(16, 255)};
  image.pixels[0] = red;
  return image;
}

uint8_t redOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto image = engine::decodePng(bytes.data(), bytes.size(), path);
  return image ? image->pixels[0] : 0;
}

std::vector<std::string> names(const Gallery& g) {
  std::vector<std::string> out;
  for (const Gallery::Look& look : g.looks()) out.push_back(fs::path(look.path).filename().string());
  return out;
}

class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("salon-gallery-" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string folder() const { return (dir / "gallery").string(); }
  fs::path dir;
};

}  // namespace

TEST_F(GalleryTest, KeepsNewestFirstAndDropsTheOldestPastTwentyFour) {
  Gallery gallery(folder());
  EXPECT_EQ(gallery.count(), 0u);
  for (int i = 1; i <= 25; ++i) ASSERT_TRUE(gallery.keep(picture(static_cast<uint8_t>(i))));
  ASSERT_EQ(gallery.count(), Gallery::kCapacity);
  EXPECT_EQ(names(gallery).front(), "look_25.png");
  EXPECT_EQ(names(gallery).back(), "look_2.png");
  EXPECT_EQ(redOf(gallery.looks().front().path), 25);
  EXPECT_FALSE(fs::exists(dir / "gallery" / "look_1.png"));
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder())) files += entry.is_regular_file();
  EXPECT_EQ(files, Gallery::kCapacity);
}

TEST_F(GalleryTest, DeletingRemovesTheFileAndARestartFindsTheRestWithGrowingNumbers) {
  {
    Gallery gallery(folder());
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(gallery.keep(picture(static_cast<uint8_t>(i))));
    std::string middle = gallery.looks()[1].path;
    ASSERT_TRUE(gallery.remove(1));
    EXPECT_FALSE(fs::exists(middle));
    EXPECT_EQ(names(gallery), (std::vector<std::string>{"look_3.png", "look_1.png"}));
    EXPECT_FALSE(gallery.remove(2));
    // The newest deleted: its number is not given out again in this launch.
    ASSERT_TRUE(gallery.remove(0));
  }
  Gallery again(folder());
  EXPECT_EQ(names(again), (std::vector<std::string>{"look_1.png"}));
  ASSERT_TRUE(again.keep(picture(9)));
  // Numbers come from the files present: after look_1 comes look_2, never look_1 again.
  EXPECT_EQ(names(again), (std::vector<std::string>{"look_2.png", "look_1.png"}));
  EXPECT_EQ(redOf(again.looks().back().path), 1);
  EXPECT_EQ(redOf(again.looks().front().path), 9);
}

TEST_F(GalleryTest, SkipsFilesThatAreNotLooksAndRemovesHalfWrittenOnesWithALogLine) {
  fs::create_directories(folder());
  auto write = [&](const char* name, const char* bytes) { std::ofstream(dir / "gallery" / name) << bytes; };
  write("look_7.png", "not a picture");  // damaged: skipped, but its number stays taken
  write("holiday.png", "\x89PNG\r\n\x1a\n");
  write("look_x.png", "\x89PNG\r\n\x1a\n");
  fs::create_directories(dir / "gallery" / "look_5.png");
  // What writes cut short leave, and names that only look like it.
  write("look_4.png.tmp", "half");
  write("look_9.png.tmp.4242.0", "half");
  write("look_x.png.tmp.1.0", "someone else's");
  write("look_3.png.tmpfile", "someone else's");
  testing_support::LogCapture log("gallery");
  Gallery gallery(folder());
  EXPECT_EQ(gallery.count(), 0u);
  EXPECT_EQ(log.lines.size(), 8u);
  EXPECT_FALSE(fs::exists(dir / "gallery" / "look_4.png.tmp"));
  EXPECT_FALSE(fs::exists(dir / "gallery" / "look_9.png.tmp.4242.0"));
  for (const char* kept : {"holiday.png", "look_7.png", "look_x.png.tmp.1.0", "look_3.png.tmpfile"})
    EXPECT_TRUE(fs::exists(dir / "gallery" / kept)) << kept;
  ASSERT_TRUE(gallery.keep(picture(1)));
  EXPECT_EQ(names(gallery), (std::vector<std::string>{"look_8.png"})) << "a leftover's number is not taken";
}

TEST_F(GalleryTest, AFailedWriteIsReportedAndLosesNoKeptLook) {
  Gallery gallery(folder());
  ASSERT_TRUE(gallery.keep(picture(1)));
  // A directory where the next look goes: the write fails as on a full disk.
  // (Its temporary file has a fresh name each time, so nothing planted there
  // can block it.)
  fs::create_directories(dir / "gallery" / "look_2.png");
  testing_support::LogCapture log("gallery");
  EXPECT_FALSE(gallery.keep(picture(2)));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("could not keep"), std::string::npos);
  EXPECT_EQ(names(gallery), (std::vector<std::string>{"look_1.png"}));
  EXPECT_EQ(redOf(gallery.looks().front().path), 1);
  // The blocked name is passed over: the next look is kept under a new one.
  ASSERT_TRUE(gallery.keep(picture(3)));
  EXPECT_EQ(names(gallery), (std::vector<std::string>{"look_3.png", "look_1.png"}));

  // A folder that cannot be made (a file in its place) keeps nothing either.
  std::ofstream(dir / "blocked") << "x";
  Gallery blocked((dir / "blocked" / "gallery").string());
  EXPECT_FALSE(blocked.keep(picture(3)));
  EXPECT_EQ(blocked.count(), 0u);

  // A game with no writable folder has no gallery at all, and keeps nothing
  // at the filesystem's root.
  const std::string writable = engine::files().writableDir();
  engine::files().setWritableDir("");
  Gallery nowhere(Gallery::defaultFolder());
  engine::files().setWritableDir(writable);
  EXPECT_TRUE(nowhere.folder().empty());
  EXPECT_FALSE(nowhere.keep(picture(4)));
  EXPECT_EQ(nowhere.count(), 0u);
}
