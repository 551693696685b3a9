// The dress-up on every portrait shape, through the driver: every control
// wholly on the frame, the category cards and the shown strip centred in
// their panels, the girl inside the frame, tall enough, with her feet on the
// floor, and the face zoom where the layout of her shape puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/render/image.h"
#include "tests/scenes/dressup/dress_up_session.h"
#include "tests/support/frame_checks.h"

using namespace dressup_session;
using testing_support::ButtonCheck;
using testing_support::expectButtonsOnFrame;
using testing_support::kLayoutPictures;

namespace {

constexpr double kPixel = 1.0;  // rounding of the boxes the driver reports

struct Box {
  double left, top, right, bottom;  // frame pixels, top-left origin
  double centreX() const { return (left + right) / 2; }
  double centreY() const { return (top + bottom) / 2; }
};

Box screenBox(Runner& game, const std::string& name) {
  Json s = game.ok("node " + name)["node"]["screen"];
  return {s[0].num(), s[1].num(), s[0].num() + s[2].num(), s[1].num() + s[3].num()};
}

void expectInside(const Box& inner, const Box& outer, const std::string& what) {
  EXPECT_GE(inner.left, outer.left - kPixel) << what;
  EXPECT_LE(inner.right, outer.right + kPixel) << what;
  EXPECT_GE(inner.top, outer.top - kPixel) << what;
  EXPECT_LE(inner.bottom, outer.bottom + kPixel) << what;
}

// The opaque part of a picture, as shares of its width and height from its top-left.
std::optional<Box> opaqueShare(const std::string& picture) {
  std::optional<std::vector<unsigned char>> bytes =
      engine::FileSystem::readFile(std::string(SALON_SOURCE_DIR) + "/assets/images/" + picture);
  if (!bytes) return std::nullopt;
  std::optional<engine::Image> image = engine::decodePng(bytes->data(), bytes->size(), picture);
  if (!image) return std::nullopt;
  Box box{1e9, 1e9, -1, -1};
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x)
      if (image->at(x, y)[3] > 0)
        box = {std::min(box.left, double(x)), std::min(box.top, double(y)), std::max(box.right, x + 1.0),
               std::max(box.bottom, y + 1.0)};
  return Box{box.left / image->width, box.top / image->height, box.right / image->width, box.bottom / image->height};
}

Box part(const Box& whole, const Box& share) {
  const double w = whole.right - whole.left, h = whole.bottom - whole.top;
  return {whole.left + share.left * w, whole.top + share.top * h, whole.left + share.right * w,
          whole.top + share.bottom * h};
}

// Where the wall meets the floor in each dressing-room picture, as a share of its height.
double floorLine(const std::string& backdrop) {
  if (backdrop == "dressup_bg.png") return 778.0 / 1024;
  if (backdrop == "dressup_bg_tall.png") return 1162.0 / 1792;
  ADD_FAILURE() << "no floor line known for " << backdrop;
  return 0;
}

std::string thumb(int i) { return "categoryThumb[" + std::to_string(i) + "]"; }

}  // namespace

TEST(DressUpFrames, EveryShapeShowsTheControlsWholeTheCardsCentredAndTheGirlOnTheFloor) {
  struct Frame {
    const char* size;
    double width, height;
    // The zoomed eyes' distance from the top edge, in design points across:
    // as laid out on 3:4 and on 9:16, kept on taller frames.
    double faceFromTop;
  };
  const Frame frames[] = {
      {"720x1280", 720, 1280, 437.13},
      {"768x1024", 768, 1024, 272.16},
      {"1080x1920", 1080, 1920, 437.13},
      {"1080x2340", 1080, 2340, 437.13},
      {"1440x3200", 1440, 3200, 437.13},
      {"1536x2048", 1536, 2048, 272.16},
      // Tall, yet shorter than 9:16.
      {"1400x2000", 1400, 2000, 437.13},
      {"1440x2160", 1440, 2160, 437.13},
  };
  const std::optional<Box> girlShare = opaqueShare("dressup_character.png");
  ASSERT_TRUE(girlShare);
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.size);
    Runner game(f.size, kLayoutPictures);
    ASSERT_NO_FATAL_FAILURE(openFromTitle(game));
    const Box frame{0, 0, f.width, f.height};

    std::vector<ButtonCheck> controls = {{.name = "settingsItem", .round = true},
                                         {.name = "nextButton", .round = true},
                                         {.name = "toolPanel"},
                                         {.name = "sidePanel"},
                                         {.name = "itemStrips[3]"}};
    for (int i = 1; i <= 5; ++i) controls.push_back({.name = thumb(i), .round = true});
    expectButtonsOnFrame(game, f.size, controls);

    // Both panels keep 10 design points from the frame's sides; the cards'
    // column sits in the middle of the tool panel both ways.
    const double pointsPerPixel = 768 / f.width;
    const Box tools = screenBox(game, "toolPanel"), side = screenBox(game, "sidePanel");
    EXPECT_NEAR(tools.left * pointsPerPixel, 10, 0.5);
    EXPECT_NEAR((f.width - side.right) * pointsPerPixel, 10, 0.5);
    const Box first = screenBox(game, thumb(1)), last = screenBox(game, thumb(5));
    for (int i = 1; i <= 5; ++i) {
      const Box card = screenBox(game, thumb(i));
      expectInside(card, tools, thumb(i));
      EXPECT_NEAR(card.centreX(), tools.centreX(), kPixel) << thumb(i);
    }
    EXPECT_NEAR(first.top - tools.top, tools.bottom - last.bottom, 2 * kPixel);

    // The shown strip and every one of its cards stand in the side panel.
    const Box strip = screenBox(game, "itemStrips[3]");
    expectInside(strip, side, "the dress strip");
    EXPECT_NEAR(strip.centreX(), side.centreX(), kPixel);
    EXPECT_NEAR(strip.centreY(), side.centreY(), kPixel);
    for (int item = 1; item <= 8; ++item) {
      const std::string name = "itemButton[" + std::to_string(300 + item) + "]";
      const Box card = screenBox(game, name);
      EXPECT_GE(card.left, side.left) << name;
      EXPECT_LE(card.right, side.right) << name;
    }

    // The girl: wholly in sight, most of the frame's height, her feet (and
    // the shadow under them) on the floor of the room.
    const Box girl = part(screenBox(game, "character"), *girlShare);
    expectInside(girl, frame, "the girl");
    EXPECT_GT((girl.bottom - girl.top) / f.height, 0.72) << "the girl fills the height";
    const Json backdrop = game.ok("node background")["node"];
    const Box room = screenBox(game, "background");
    const double floorTop = room.top + floorLine(backdrop["file"].str()) * (room.bottom - room.top);
    EXPECT_GT(girl.bottom, floorTop) << "her feet are on the floor";
    EXPECT_LT(girl.bottom, f.height) << "and above the frame's bottom edge";

    // The face zoom.
    game.ok("tap " + thumb(1));
    game.ok("wait 0.5");
    EXPECT_NEAR(screenBox(game, "eyeWhiteSprite").centreY() * pointsPerPixel, f.faceFromTop, 1.0);
    expectInside(part(screenBox(game, "character"), {girlShare->left, 0, girlShare->right, 1}), {0, -1e9, f.width, 1e9},
                 "the zoomed girl across");
  }
}
