// Every screen lays itself out the same with every picture set: sizes, boxes
// and on-screen rectangles are design points whatever the pixels, so the
// layout tests of big frames may draw the 1x pictures.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/runner.h"

using testing_support::Runner;

TEST(PictureSets, EveryScreenLaysOutTheSameWithEverySet) {
  // Short waits: a screen mid-entry lays out the same too, and each wait draws every frame.
  const char* const tour[] = {"wait 1.5", "tap playButton",   "wait 1.3", "tap spaButton",
                              "wait 0.5", "key back",         "wait 1",   "tap makeUpButton",
                              "wait 0.5", "key back",         "wait 1",   "tap dressUpButton",
                              "wait 0.5", "tap settingsItem", "wait 0.5"};
  Runner one("1080x2340", {"--asset-scale", "1", "--no-gpu"});
  Runner two("1080x2340", {"--asset-scale", "2", "--no-gpu"});
  int dumps = 0;
  for (const char* command : tour) {
    SCOPED_TRACE(command);
    one.ok(command);
    two.ok(command);
    if (std::string(command).rfind("wait", 0) != 0) continue;
    one.write("dump\n");
    two.write("dump\n");
    const std::string a = one.readLine(), b = two.readLine();
    ASSERT_NE(a.find("\"tree\""), std::string::npos) << a.substr(0, 200);
    EXPECT_EQ(a, b);
    ++dumps;
  }
  EXPECT_EQ(dumps, 8);
  // The sets really differ: the 2x run drew its pictures from the 2x folder.
  bool sharper = false;
  for (const auto& line : two.events("log"))
    if (line["text"].str().find("the 2x set") != std::string::npos) sharper = true;
  EXPECT_TRUE(sharper);
}
