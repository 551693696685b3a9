// Assets from a platform's own source: pictures and bytes come from it, a
// missing or refused name is logged, and a source without files gives no path.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_dir.h"

using namespace engine;

namespace {

// A platform source kept in a map. The test holds a shared_ptr to it as well, so it can fill in
// files and read the counter after the source is installed.
class MemorySource final : public AssetSource {
 public:
  std::map<std::string, std::vector<unsigned char>> files;
  // Mutable because read() is const. Only read() counts; contains() leaves the number alone, so a
  // name turned down before its bytes are asked for shows as an unchanged count.
  mutable int reads = 0;
  std::optional<std::vector<unsigned char>> read(const std::string& name) const override {
    ++reads;
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool contains(const std::string& name) const override { return files.count(name) != 0; }
};

// A 2x1 PNG made by our own writer, read back as bytes.
std::vector<unsigned char> tinyPng() {
  // Two pixels of four bytes each, so eight values.
  Image img{2, 1, false, {10, 20, 30, 255, 40, 50, 60, 255}};
  const testing_support::ScratchDir scratch{"salon_asset_source"};
  const std::string path = (scratch.dir / "tiny.png").string();
  EXPECT_TRUE(writePng(img, path));
  // A failed read becomes an empty vector, so the test fails on its own checks instead of on an
  // empty optional.
  return FileSystem::readFile(path).value_or(std::vector<unsigned char>{});
}

// Takes the source out again in the destructor, which also runs when an ASSERT leaves the test
// early, so later tests do not read from this map.
struct SourceInstalled {
  explicit SourceInstalled(std::shared_ptr<MemorySource> s) { files().setAssetSource(std::move(s)); }
  ~SourceInstalled() { files().setAssetSource(nullptr); }
};

}  // namespace

TEST(AssetSource, PicturesAndBytesComeFromThePlatformsSource) {
  auto source = std::make_shared<MemorySource>();
  source->files["tiny.png"] = tinyPng();
  source->files["note.txt"] = {'h', 'i'};
  // Declared before the engine, so it is destroyed after it: the source is in place for the
  // engine's whole life.
  SourceInstalled installed(source);
  testing_support::NullEngine engine;
  std::vector<std::string> logged;
  setLogObserver([&](const std::string& tag, const std::string& text) { logged.push_back(tag + ": " + text); });

  auto texture = engine.director.textures().load("tiny.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(files().readAsset("note.txt"), (std::vector<unsigned char>{'h', 'i'}));
  EXPECT_TRUE(files().hasAsset("note.txt"));
  EXPECT_TRUE(logged.empty());

  struct Row {
    const char* name;
    const char* line;
  };
  // Neither name may reach read(). The second is refused for its form, even though "note.txt"
  // itself is in the map.
  for (Row row : {Row{"absent.png", "files: asset \"absent.png\" not found"},
                  Row{"../note.txt", "files: refused asset name \"../note.txt\""}}) {
    logged.clear();
    int readsBefore = source->reads;
    EXPECT_FALSE(files().readAsset(row.name)) << row.name;
    ASSERT_FALSE(logged.empty()) << row.name;
    EXPECT_EQ(logged.front(), row.line);
    EXPECT_EQ(source->reads, readsBefore) << "never asked for " << row.name;
  }
  logged.clear();
  EXPECT_FALSE(files().resolve("note.txt")) << "a source of bytes has no paths";
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], "files: asset \"note.txt\" has no file path");
  setLogObserver({});
}
