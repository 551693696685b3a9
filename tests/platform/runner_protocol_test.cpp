// The runner and its driver protocol against hostile and careless input:
// every line gets exactly one answer (or none, for a blank line), numbers
// are read whole or refused, and the answers are valid UTF-8 whatever came
// in. Also the runner's options and the README's example as written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/frame_checks.h"
#include "tests/support/runner.h"

using testing_support::Json;
using testing_support::Runner;

namespace {

struct ProtocolCase {
  const char* what;
  std::string line;
  const char* error;  // a part of the error, or null when the answer is ok
};

void PrintTo(const ProtocolCase& c, std::ostream* os) { *os << c.what; }

bool validUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += n;
  }
  return true;
}

const std::vector<ProtocolCase> kProtocolCases = {
    {"WaitWithTrailingJunk", "wait 1junk", "wait needs seconds"},
    {"WaitInHex", "wait 0x10", "wait needs seconds"},
    {"WaitNotANumber", "wait nan", "wait needs seconds"},
    {"WaitInfinite", "wait inf", "wait needs seconds"},
    {"WaitNegative", "wait -1", "wait needs seconds"},
    {"WaitOverAnHour", "wait 3601", "wait needs seconds"},
    {"WaitTwoNumbers", "wait 1 2", "usage: wait"},
    {"WaitPlain", "wait 0.1", nullptr},
    {"TapWithoutName", "tap", "usage: tap NAME"},
    {"TapOfSpacesOnly", "tap    ", "usage: tap NAME"},
    {"NodeWithoutName", "node", "usage: node NAME"},
    {"TapTwoNames", "tap a b", "usage: tap NAME"},
    {"TapUnknownNode", "tap noSuchNode", "no node named noSuchNode"},
    {"MoveHuge", "move 3e38 -3e38", nullptr},
    {"MoveNotANumber", "move nan 1", "move needs X Y"},
    {"DownThreeNumbers", "down 1 2 3", "usage: down X Y"},
    {"UpTrailingJunk", "up 10px 10", "up needs X Y"},
    {"StateWithArgument", "state please", "usage: state"},
    {"ShotWithoutFile", "shot", "usage: shot FILE"},
    {"ShotPathWithNul", std::string("shot /tmp/a\0b.png", 17), "NUL"},
    {"InvalidUtf8Name", "node \xff\xfe\xc0\xaf", "no node named ????"},
    {"UnknownCommand", "frobnicate now", "unknown command: frobnicate"},
    {"KeySideways", "key sideways", "key takes back or other"},
    {"DialogWithNoneOpen", "dialog yes", "no dialog is open"},
    {"InsetsThreeNumbers", "insets 1 2 3", "usage: insets T R B L"},
    {"InsetsNegative", "insets 0 0 -1 0", "none negative"},
    {"InsetsCoveringTheFrame", "insets 600 0 424 0", "leave nothing of the 768x1024 frame"},
    {"InsetsPlain", "insets 40 0 30.5 0", nullptr},
    {"TabsBetweenWords", "wait\t0", nullptr},
    {"CarriageReturnEnding", "state\r", nullptr},
    // Dropped as it is read: neither kept whole in memory nor echoed back.
    {"LineOfTenMegabytes", "tap " + std::string(10'000'000, 'a'), "longer than 65536 bytes"},
};

class RunnerProtocol : public testing::TestWithParam<ProtocolCase> {};

TEST_P(RunnerProtocol, AnswersEachLineOnceWithValidJson) {
  const ProtocolCase& c = GetParam();
  Runner game;
  game.write(c.line + "\n");
  std::string raw = game.readLine();
  EXPECT_TRUE(validUtf8(raw)) << raw;
  EXPECT_LT(raw.size(), 4096u) << "an answer the size of its line";
  Json answer = Json::parse(raw);
  if (c.error) {
    EXPECT_FALSE(answer["ok"].boolean) << raw;
    EXPECT_NE(answer["error"].str().find(c.error), std::string::npos) << raw;
  } else {
    EXPECT_TRUE(answer["ok"].boolean) << raw;
  }
  // The runner goes on: the next command gets its own answer.
  EXPECT_EQ(game.send("state")["scene"].str(), "MainScreen");
}

INSTANTIATE_TEST_SUITE_P(Hostile, RunnerProtocol, testing::ValuesIn(kProtocolCases),
                         [](const testing::TestParamInfo<ProtocolCase>& info) { return info.param.what; });

TEST(RunnerDriver, BlankLinesAndLinesOfSpacesGetNoAnswer) {
  Runner game;
  game.write("\n   \n\t\n\r\n");
  // Had any of those been answered, this would read that answer instead.
  EXPECT_TRUE(game.send("wait 0")["ok"].boolean);
  EXPECT_EQ(game.send("wait 0")["frames"].integer(), 0);
}

TEST(RunnerDriver, TapRefusesANodeWhoseCentreIsOutsideTheFrameAndNamesThePoint) {
  Runner game;
  // At time 0 the play button is still sliding in from below the frame.
  Json early = game.send("tap playButton");
  EXPECT_FALSE(early["ok"].boolean);
  const std::string& why = early["error"].str();
  EXPECT_NE(why.find("playButton ("), std::string::npos) << why;
  EXPECT_NE(why.find("lies outside the 768x1024 frame"), std::string::npos) << why;
  EXPECT_EQ(game.scene(), "MainScreen");
}

TEST(RunnerDriver, TheReadmeExampleEndsOnTheActivitySelectionWithItsPicture) {
  Runner game;
  std::string shot = game.dataDir() + "/level.png";
  for (const char* line : {"wait 1.5", "tap playButton", "wait 1.3"}) game.ok(line);
  EXPECT_EQ(game.scene(), "LevelScreen");
  Json answer = game.ok("shot " + shot);
  EXPECT_EQ(answer["width"].integer(), 768);
  EXPECT_TRUE(std::filesystem::file_size(shot) > 1000);
}

// The selection's home button on a notched 19.5:9 phone: built after the
// insets, it comes down by the top inset and lies wholly in the safe area.
TEST(RunnerDriver, AScreenBuiltAfterInsetsKeepsItsTopButtonInsideThem) {
  const float width = 1080, height = 2340;
  auto homeButton = [](const std::string& insets) {
    Runner game("1080x2340", testing_support::kLayoutPictures);
    game.ok("insets " + insets);
    for (const char* line : {"wait 1.5", "tap playButton", "wait 1.3"}) game.ok(line);
    EXPECT_EQ(game.scene(), "LevelScreen");
    Json box = game.ok("node homeButton")["node"]["screen"];
    return std::vector<float>{static_cast<float>(box[0].number), static_cast<float>(box[1].number),
                              static_cast<float>(box[2].number), static_cast<float>(box[3].number)};
  };
  std::vector<float> plain = homeButton("0 0 0 0"), notched = homeButton("120 0 90 0");
  EXPECT_NEAR(notched[1] - plain[1], 120, 0.5) << "down by the inset";
  EXPECT_EQ(notched[0], plain[0]);
  EXPECT_GE(notched[1], 120);
  EXPECT_LE(notched[1] + notched[3], height - 90);
  EXPECT_GE(notched[0], 0);
  EXPECT_LE(notched[0] + notched[2], width);
}

TEST(RunnerDriver, AHugeMoveWhileDraggingEndsWithinTheFrame) {
  Runner game;
  game.ok("wait 1.5");
  game.ok("down 384 600");
  game.ok("move 3e38 3e38");
  game.ok("move -1e30 1e6");
  game.ok("up 1e30 1e30");
  EXPECT_EQ(game.ok("wait 0.1")["frames"].integer(), 6);
}

TEST(RunnerDriver, StorageWarningsOfTheLaunchReachEvents) {
  char pattern[] = "/tmp/salon-store-XXXXXX";
  std::string data = mkdtemp(pattern);
  std::ofstream(data + "/UserDefault.kv.tmp") << "half a save";
  bool seen = false;
  {
    Runner game("768x1024", {"--data", data});
    for (const Json& e : game.events("log"))
      if (e["tag"].str() == "storage" && e["text"].str().find("left by an unfinished save") != std::string::npos)
        seen = true;
  }
  EXPECT_TRUE(seen);
  std::filesystem::remove_all(data);
}

// The picture set asked for on the command line is the one the launch takes.
TEST(RunnerDriver, TheAskedPictureSetReachesTheLaunch) {
  Runner game("1080x1920", {"--asset-scale", "1"});
  std::vector<std::string> said;
  for (const Json& e : game.events("log"))
    if (e["tag"].str() == "pictures") said.push_back(e["text"].str());
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "the 1x set, as asked, for a frame at 1.41x");
}

// The layout checks run without drawing: the scene graph must be the very
// one the drawing runner builds, on the title and after a tap into the
// selection, and a shot must say there is nothing to see.
TEST(RunnerDriver, ARunnerThatDrawsNothingLaysOutAsTheOneThatDraws) {
  Runner drawing("1080x2340", {"--asset-scale", "1"});
  Runner layoutOnly("1080x2340", {"--asset-scale", "1", "--no-gpu"});
  for (const char* step : {"wait 1", "tap playButton", "wait 1.5"}) {
    SCOPED_TRACE(step);
    drawing.ok(step);
    layoutOnly.ok(step);
    auto dump = [](Runner& game) {
      game.write("dump\n");
      return game.readLine();
    };
    EXPECT_EQ(dump(drawing), dump(layoutOnly));
  }
  Json shot = layoutOnly.send("shot " + layoutOnly.dataDir() + "/s.png");
  EXPECT_FALSE(shot["ok"].boolean);
  EXPECT_NE(shot["error"].str().find("nothing is drawn"), std::string::npos);
}

// Headless frames are handed to GL one by one, so memory stays flat however
// long the game runs between two shots.
TEST(RunnerDriver, TwentySecondsOnTheTitleScreenStayWithinAMemoryBound) {
  Runner game;
  game.ok("wait 20");
  game.ok("shot " + game.dataDir() + "/after.png");
  std::ifstream status("/proc/" + std::to_string(game.pid()) + "/status");
  long peakKb = -1;
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) peakKb = std::stol(line.substr(6));
  ASSERT_GT(peakKb, 0);
#if defined(__SANITIZE_ADDRESS__)
  const long boundKb = 1200 * 1024;  // shadow memory and quarantine on top
#else
  const long boundKb = 400 * 1024;
#endif
  EXPECT_LT(peakKb, boundKb);
}

// The runner's options, refused or served before anything starts.
struct OptionCase {
  const char* what;
  const char* args;
  int status;
  const char* output;  // a part of what it prints
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.what; }

class RunnerOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(RunnerOptions, ExitStatusAndMessage) {
  const OptionCase& c = GetParam();
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(SALON_RUNNER) + " " +
                        c.args + " 2>&1 </dev/null";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char chunk[4096];
  while (size_t n = fread(chunk, 1, sizeof chunk, p)) out.append(chunk, n);
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), c.status) << out;
  EXPECT_NE(out.find(c.output), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerOptions,
    testing::Values(
        OptionCase{"Help", "--help", 0, "--frame WxH"},
        OptionCase{"SeedNotANumber", "--headless --seed abc", 2, "--seed wants a whole number"},
        OptionCase{"SeedNegative", "--headless --seed -1", 2, "--seed wants a whole number"},
        OptionCase{"SeedTooLarge", "--headless --seed 4294967296", 2, "--seed wants a whole number"},
        OptionCase{"SecondsNotANumber", "--headless --seconds nan", 2, "--seconds wants"},
        OptionCase{"SecondsHuge", "--headless --seconds 1e30", 2, "--seconds wants"},
        OptionCase{"SecondsJunk", "--headless --seconds 2s", 2, "--seconds wants"},
        OptionCase{"FrameJunk", "--headless --frame 768x1024x3", 2, "--frame wants WxH"},
        OptionCase{"FrameTiny", "--headless --frame 8x8", 2, "--frame wants WxH"},
        // Past what software GL draws a second of in time.
        OptionCase{"FrameSideTooLong", "--headless --frame 4097x16", 2, "--frame wants WxH"},
        OptionCase{"FrameTooManyPixels", "--headless --frame 4096x2049", 2, "--frame wants WxH"},
        OptionCase{"FrameOfEightK", "--headless --frame 8192x8192", 2, "--frame wants WxH"},
        // Taken: it goes on to look for a display.
        OptionCase{"FrameLargestWide", "--frame 4096x2048 --data /tmp/salon-no-display", 1, "no display found"},
        OptionCase{"FrameLargestTall", "--frame 2048x4096 --data /tmp/salon-no-display", 1, "no display found"},
        OptionCase{"FreezeNegative", "--freeze-after -5", 2, "--freeze-after wants"},
        OptionCase{"AssetScaleFour", "--headless --asset-scale 4", 2, "--asset-scale wants"},
        OptionCase{"AssetScaleNegative", "--headless --asset-scale -1", 2, "--asset-scale wants"},
        OptionCase{"AssetScaleFraction", "--headless --asset-scale 1.5", 2, "--asset-scale wants"},
        OptionCase{"AssetScaleMissing", "--headless --asset-scale", 2, "--asset-scale wants"},
        OptionCase{"UnknownOption", "--fast", 2, "unknown option --fast"},
        OptionCase{"MissingValue", "--headless --frame", 2, "--frame wants"},
        OptionCase{"NoDisplay", "--data /tmp/salon-no-display", 1, "no display found"}),
    [](const testing::TestParamInfo<OptionCase>& info) { return info.param.what; });

}  // namespace
