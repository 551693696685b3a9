// Sound files built to make the desktop's decoder read what it should not or
// wait for ever: a playlist named .mp3 that points outside the assets (or at
// a FIFO), a FIFO or a link named .mp3, a file outside the asset root. Each
// is refused at once with one log line; a plain sound beside them plays.
#include "platform/desktop/audio_decoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/file_system.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(SALON_SOURCE_DIR) / "tests" / "fixtures" / "audio";

struct Sounds {
  fs::path dir, assets, outside;
  std::string oldRoot = engine::files().assetRoot();
  Sounds() {
    std::string pattern = (fs::temp_directory_path() / "salon_sounds_XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    assets = dir / "assets";
    outside = dir / "outside";
    fs::create_directories(assets / "sounds");
    fs::create_directories(outside);
    fs::copy_file(kFixtures / "tone_440_mono_22050.mp3", outside / "secret.mp3");
    fs::copy_file(kFixtures / "tone_440_mono_22050.mp3", assets / "sounds" / "tone.mp3");
    engine::files().setAssetRoot(assets.string());
  }
  ~Sounds() {
    engine::files().setAssetRoot(oldRoot);
    fs::remove_all(dir);
  }
  // An HLS playlist whose one segment is `segment`.
  void playlist(const fs::path& at, const fs::path& segment) const {
    std::ofstream(at) << "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n"
                      << segment.string() << "\n#EXT-X-ENDLIST\n";
  }
};

TEST(HostileSounds, AreRefusedAtOnceWithOneLogLine) {
  struct Case {
    const char* name;
    std::function<fs::path(const Sounds&)> make;
    const char* why;  // in the log line
  };
  const Case cases[] = {
      {"an HLS playlist named .mp3 pointing outside the assets",
       [](const Sounds& s) {
         s.playlist(s.assets / "sounds" / "list.mp3", s.outside / "secret.mp3");
         return s.assets / "sounds" / "list.mp3";
       },
       "cannot open"},
      {"an HLS playlist whose segment is a FIFO",
       [](const Sounds& s) {
         ::mkfifo((s.outside / "pipe").c_str(), 0600);
         s.playlist(s.assets / "sounds" / "list.mp3", s.outside / "pipe");
         return s.assets / "sounds" / "list.mp3";
       },
       "cannot open"},
      {"a FIFO named .mp3",
       [](const Sounds& s) {
         ::mkfifo((s.assets / "sounds" / "pipe.mp3").c_str(), 0600);
         return s.assets / "sounds" / "pipe.mp3";
       },
       "not a regular file"},
      {"a link named .mp3 to a sound outside",
       [](const Sounds& s) {
         fs::create_symlink(s.outside / "secret.mp3", s.assets / "sounds" / "link.mp3");
         return s.assets / "sounds" / "link.mp3";
       },
       "not a regular file"},
      {"a sound outside the asset root", [](const Sounds& s) { return s.outside / "secret.mp3"; },
       "outside the asset folder"},
      {"a device", [](const Sounds&) { return fs::path("/dev/zero"); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sounds sounds;
    const fs::path path = c.make(sounds);
    testing_support::LogCapture log("audio");
    const auto start = std::chrono::steady_clock::now();
    // Through the seam the game's sound device decodes with.
    const engine::SoundDecoder& decoder = platform::ffmpegDecoder();
    EXPECT_FALSE(decoder.decodeWhole(path.string()).has_value());
    std::string error;
    EXPECT_EQ(decoder.openStream(path.string(), &error), nullptr) << "music opens it";
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_EQ(log.lines.size(), 1u) << testing::PrintToString(log.lines);
    EXPECT_NE(log.lines[0].find(c.why), std::string::npos) << log.lines[0];
    // The game's own sound beside them still plays.
    EXPECT_TRUE(decoder.decodeWhole((sounds.assets / "sounds" / "tone.mp3").string()).has_value());
  }
}

}  // namespace
