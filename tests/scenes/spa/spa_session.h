// A player's session in the spa through the headless runner: the way in from
// the title, fingers given in the spa layer's own design points, and the
// sound calls of each step.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/runner.h"

namespace spa_test {

using testing_support::Json;

struct Point {
  float x, y;
};

// A zigzag over the face that passes every cover spot (x 272..506, y 470..751),
// lowered by `dy` for tools whose working point sits above the finger.
inline std::vector<Point> faceRaster(float dy = 0) {
  std::vector<Point> path;
  int row = 0;
  for (float y = 470; y <= 760; y += 70, ++row)
    for (int i = 0; i <= 13; ++i) {
      float x = row % 2 ? 520 - 20.0f * i : 260 + 20.0f * i;
      path.push_back({x, y - dy});
    }
  return path;
}

class SpaSession {
 public:
  explicit SpaSession(const std::string& frame = "768x1024", std::vector<std::string> extra = {})
      : game(frame, std::move(extra)) {
    auto x = frame.find('x');
    fw_ = std::stof(frame.substr(0, x));
    fh_ = std::stof(frame.substr(x + 1));
    tall_ = fw_ / fh_ <= 0.7f;
    enter();
  }

  // Title -> selection -> spa, as a player taps through.
  void enter() {
    game.ok("wait 3");
    game.ok("tap playButton");
    game.ok("wait 3.5");
    game.ok("tap spaButton");
    game.ok("wait 1");
    game.events();
  }

  // Fingers at a point of the spa layer (scene point) or of its tool layer.
  void down(Point p) { game.ok("down " + frame(p)); }
  void move(Point p) { game.ok("move " + frame(p)); }
  void up(Point p) { game.ok("up " + frame(p)); }
  // A tool-layer point in the spa layer: the tool layer sits at the bottom edge.
  Point tool(Point p) {
    if (!toolLayerY_) toolLayerY_ = static_cast<float>(node("toolLayer")["y"].num());
    return {p.x, p.y + *toolLayerY_};
  }
  void tap(const std::string& name) { game.ok("tap " + name); }
  void wait(double s) { game.ok("wait " + std::to_string(s)); }

  Json screen() { return game.state()["screen"]; }
  int member(const std::string& name) { return screen()[name].integer(); }
  Json node(const std::string& name) { return game.ok("node " + name)["node"]; }

  // The files played since the last call, in order.
  std::vector<std::string> played() {
    std::vector<std::string> files;
    for (const Json& e : game.events("sound"))
      if (e["op"].str() == "play") files.push_back(e["file"].str());
    return files;
  }
  static int count(const std::vector<std::string>& files, const std::string& file) {
    int n = 0;
    for (const auto& f : files) n += f == file;
    return n;
  }

  bool tall() const { return tall_; }
  testing_support::Runner game;

 private:
  // Scene-layer design point -> frame pixels (top left origin). On tall
  // screens the layer is squashed to 0.75 about its centre.
  std::string frame(Point p) const {
    float gly = tall_ ? 512 + (p.y - 512) * 0.75f : p.y;
    float px = p.x * fw_ / 768, py = (1024 - gly) * fh_ / 1024;
    return std::to_string(px) + " " + std::to_string(py);
  }
  std::optional<float> toolLayerY_;
  float fw_ = 768, fh_ = 1024;
  bool tall_ = false;
};

}  // namespace spa_test
