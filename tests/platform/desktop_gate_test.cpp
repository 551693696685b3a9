// The desktop's parental gate: only the right answer twice lets a request
// that leaves the game through; anything else drops it with a log line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/file_system.h"
#include "platform/desktop/desktop_host.h"

namespace {

int rightAnswer(const std::string& question) {
  int a = 0, b = 0;
  EXPECT_EQ(std::sscanf(question.c_str(), "For grown-ups: what is %d x %d?", &a, &b), 2) << question;
  return a * b;
}

}  // namespace

TEST(ParentalGate, OnlyTheRightAnswerTwicePasses) {
  int asked = 0;
  auto right = [&](const std::string& q, const std::vector<int>& answers) {
    ++asked;
    EXPECT_EQ(answers.size(), 4u);
    for (size_t i = 0; i < answers.size(); ++i)
      if (answers[i] == rightAnswer(q)) return static_cast<int>(i);
    return -1;
  };
  EXPECT_TRUE(platform::askGrownUp(right, 7));
  EXPECT_EQ(asked, 2);
  auto cancel = [](const std::string&, const std::vector<int>&) { return -1; };
  EXPECT_FALSE(platform::askGrownUp(cancel, 7));
  // A child tapping the first button each time, over many questions.
  int passed = 0;
  for (unsigned seed = 1; seed <= 400; ++seed)
    passed += platform::askGrownUp([](const std::string&, const std::vector<int>&) { return 0; }, seed);
  EXPECT_LT(passed, 60) << "about one in 16 passes by chance";
  // Right the first time, wrong the second: refused.
  int round = 0;
  auto secondWrong = [&](const std::string& q, const std::vector<int>& answers) {
    bool wantRight = round++ == 0;
    for (size_t i = 0; i < answers.size(); ++i)
      if ((answers[i] == rightAnswer(q)) == wantRight) return static_cast<int>(i);
    return -1;
  };
  EXPECT_FALSE(platform::askGrownUp(secondWrong, 7));
  EXPECT_EQ(round, 2);
}

TEST(ParentalGate, TheDesktopHostDropsWhatTheGateRefuses) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("salon-gate-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string oldWritable = engine::files().writableDir();
  engine::files().setWritableDir(dir.string());
  {
    std::FILE* f = std::fopen((dir / "Image_Save.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("picture", f);
    std::fclose(f);
  }
  bool open = false;
  platform::DesktopHost desktop([] {}, [] { return false; }, (dir / "pics").string());
  desktop.setParentalGate([&] { return open; });
  EXPECT_TRUE(desktop.callStaticVoid("HostActivity", "SaveImageToAlbum", "()V"));
  EXPECT_FALSE(fs::exists(dir / "pics" / "beauty_salon_1.png")) << "refused: nothing saved";
  open = true;
  EXPECT_TRUE(desktop.callStaticVoid("HostActivity", "SaveImageToAlbum", "()V"));
  EXPECT_TRUE(fs::exists(dir / "pics" / "beauty_salon_1.png"));
  // Banners never leave the game: no question for them.
  open = false;
  EXPECT_TRUE(desktop.callStaticVoid("HostActivity", "showBanner", "()V"));
  EXPECT_EQ(desktop.requests().back(), "showBanner");
  engine::files().setWritableDir(oldWritable);
  fs::remove_all(dir);
}
