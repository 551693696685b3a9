// Every file the game loads by name is found under the asset root by its bare
// name, pictures decode, and names that could leave the root are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/file_system.h"
#include "engine/render/image.h"

using engine::FileSystem;

TEST(Assets, EveryNamedFileIsFoundAndEveryPictureDecodes) {
  FileSystem files;
  files.setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
  std::ifstream manifest(std::string(SALON_SOURCE_DIR) + "/assets/manifest.txt");
  ASSERT_TRUE(manifest) << "assets/manifest.txt lists the game's files";
  std::string name;
  int checked = 0;
  while (std::getline(manifest, name)) {
    // The empty check comes first, so name[0] always reads a real character.
    if (name.empty() || name[0] == '#') continue;
    ++checked;
    auto data = files.readAsset(name);
    // Stops at the first missing file, since the decode below dereferences data.
    ASSERT_TRUE(data) << name;
    // The length check keeps size() - 4 from wrapping on short names; "a.png" has 5 characters and
    // compares from index 1.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
      EXPECT_TRUE(engine::decodePng(data->data(), data->size(), name)) << name;
    }
  }
  // Without this floor, a manifest cut down to comments would pass with nothing checked.
  EXPECT_GT(checked, 400);
}

TEST(Assets, NamesThatCouldLeaveTheRootAreRefused) {
  FileSystem files;
  files.setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
  for (const char* bad : {"../CMakeLists.txt", "/etc/passwd", "images\\main_bg.png", "images/../../README.md", ""})
    EXPECT_FALSE(files.resolve(bad)) << bad;
  // A space is allowed, and one accepted name shows that resolve does not simply refuse
  // everything.
  EXPECT_TRUE(files.resolve("tap button.mp3"));
  files.setWritableDir(testing::TempDir() + "salon-assets-test");
  EXPECT_FALSE(files.writablePath("../escape.png"));
  // Refused although it stays inside the directory: writable names carry no folder part.
  EXPECT_FALSE(files.writablePath("sub/dir.png"));
  EXPECT_TRUE(files.writablePath("Image_Save.png"));
}
