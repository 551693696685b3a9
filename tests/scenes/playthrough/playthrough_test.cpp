// The whole game played through once from a script: playthrough.txt lists
// driver commands and what the player should see after them, step by step.
// Every step ends with a screenshot in the build tree (playthrough/NN-step.png
// beside the runner), so the run can be looked at afterwards.
//
// Script lines, besides the driver's own commands (wait, tap, down, key ...):
//   step NAME                      starts a step; the previous one is photographed
//   drag P P ...                   a finger drag through the points, a frame per few pixels;
//                                  P is X,Y in frame pixels or @NODE[+DX,DY] (the node's centre)
//   expect scene CLASS             the running screen
//   expect state PATH VALUE        a value of the driver's state, PATH dotted (game.dress1)
//   expect node NAME FIELD VALUE   a field of the node's JSON (file, visible, x ...)
//   expect sound FILE              an effect started during the current step
//   expect host REQUEST            a host request made during the current step
//   expect file NAME               a non-empty file in the writable directory (copied
//                                  beside the screenshots)
// '#' starts a comment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/runner.h"

using testing_support::Json;
using testing_support::Runner;
namespace fs = std::filesystem;

namespace {

constexpr float kDragStepPixels = 12;

struct Line {
  int number;
  std::vector<std::string> words;
  std::string text;
};

std::vector<Line> readScript(const fs::path& file) {
  std::ifstream in(file);
  std::vector<Line> lines;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    Line line{number, {}, {}};
    for (std::string w; words >> w;) line.words.push_back(w);
    if (line.words.empty()) continue;
    for (const std::string& w : line.words) line.text += (line.text.empty() ? "" : " ") + w;
    lines.push_back(line);
  }
  return lines;
}

const Json* lookUp(const Json& root, const std::string& path) {
  const Json* at = &root;
  std::istringstream parts(path);
  for (std::string part; std::getline(parts, part, '.');) {
    if (at->type != Json::Object || !at->has(part)) return nullptr;
    at = &(*at)[part];
  }
  return at;
}

std::string show(const Json& v) {
  switch (v.type) {
    case Json::Bool: return v.boolean ? "true" : "false";
    case Json::Number: {
      std::ostringstream s;
      s << v.number;
      return s.str();
    }
    case Json::String: return v.text;
    case Json::Null: return "null";
    default: return "(compound)";
  }
}

bool matches(const Json& v, const std::string& wanted) {
  if (v.type == Json::Number) {
    char* end = nullptr;
    double number = std::strtod(wanted.c_str(), &end);
    return end && *end == '\0' && std::fabs(v.number - number) < 1e-3;
  }
  return show(v) == wanted;
}

class Playthrough {
 public:
  Playthrough(Runner& game, fs::path shots) : game_(game), shots_(std::move(shots)) {}

  // Runs the script; stops at the first line that cannot go on (a wrong scene
  // or a failed command) and reports every failed expectation.
  void run(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      where_ = "playthrough.txt:" + std::to_string(line.number) + ": " + line.text;
      if (!execute(line)) return;
    }
    photograph();
  }

  int steps() const { return step_; }

 private:
  bool execute(const Line& line) {
    const std::vector<std::string>& w = line.words;
    if (w[0] == "step") {
      photograph();
      ++step_;
      stepName_ = w.size() > 1 ? w[1] : "step";
      stepEvents_.clear();
      return true;
    }
    if (w[0] == "drag") return drag(w);
    if (w[0] == "expect") return expect(w);
    Json answer = game_.send(line.text);
    if (!answer["ok"].boolean) return fail(answer["error"].str());
    return true;
  }

  bool expect(const std::vector<std::string>& w) {
    if (w.size() < 3) return fail("expect needs a kind and a value");
    const std::string& kind = w[1];
    if (kind == "scene") {
      std::string scene = game_.scene();
      return scene == w[2] || fail("scene is " + scene + ", expected " + w[2]);
    }
    if (kind == "state" && w.size() == 4) {
      Json state = game_.state();
      const Json* v = lookUp(state, w[2]);
      if (!v) return fail("no " + w[2] + " in the state");
      if (!matches(*v, w[3])) fail(w[2] + " is " + show(*v) + ", expected " + w[3]);
      return true;
    }
    if (kind == "node" && w.size() == 5) {
      Json answer = game_.send("node " + w[2]);
      if (!answer["ok"].boolean) return fail(answer["error"].str());
      const Json* v = lookUp(answer["node"], w[3]);
      if (!v) return fail("node " + w[2] + " has no " + w[3]);
      if (!matches(*v, w[4])) fail(w[2] + "." + w[3] + " is " + show(*v) + ", expected " + w[4]);
      return true;
    }
    if (kind == "sound" || kind == "host") {
      for (const Json& e : game_.events().items) stepEvents_.push_back(e);
      for (const Json& e : stepEvents_) {
        if (kind == "sound" && e["type"].str() == "sound" && e["op"].str() == "play" && e["file"].str() == w[2])
          return true;
        if (kind == "host" && e["type"].str() == "host" && e["op"].str() == w[2]) return true;
      }
      fail("no " + kind + " " + w[2] + " in this step");
      return true;
    }
    if (kind == "file") {
      fs::path file = fs::path(game_.dataDir()) / w[2];
      std::error_code ec;
      if (!fs::exists(file, ec) || fs::file_size(file, ec) == 0) {
        fail(w[2] + " was not written");
        return true;
      }
      // Kept beside the screenshots, since the runner's directory goes with it.
      char name[160];
      std::snprintf(name, sizeof name, "%02d-%s", step_, w[2].c_str());
      fs::copy_file(file, shots_ / name, fs::copy_options::overwrite_existing, ec);
      return true;
    }
    return fail("unknown expectation");
  }

  struct Point {
    float x, y;
  };
  bool point(const std::string& word, Point& p) {
    if (word[0] != '@') return std::sscanf(word.c_str(), "%f,%f", &p.x, &p.y) == 2 || fail("bad point " + word);
    std::string name = word.substr(1);
    float dx = 0, dy = 0;
    if (size_t plus = name.find('+'); plus != std::string::npos) {
      if (std::sscanf(name.c_str() + plus + 1, "%f,%f", &dx, &dy) != 2) return fail("bad offset in " + word);
      name.erase(plus);
    }
    Json answer = game_.send("node " + name);
    if (!answer["ok"].boolean) return fail(answer["error"].str());
    const Json& box = answer["node"]["screen"];
    p = {static_cast<float>(box[0].num() + box[2].num() / 2) + dx,
         static_cast<float>(box[1].num() + box[3].num() / 2) + dy};
    return true;
  }

  bool drag(const std::vector<std::string>& w) {
    std::vector<Point> points(w.size() - 1);
    for (size_t i = 1; i < w.size(); ++i)
      if (!point(w[i], points[i - 1])) return false;
    if (points.empty()) return fail("drag needs points");
    auto send = [&](const char* what, Point p) {
      std::ostringstream command;
      command << what << ' ' << p.x << ' ' << p.y;
      return game_.send(command.str())["ok"].boolean;
    };
    if (!send("down", points[0])) return fail("down refused");
    game_.ok("wait 0.017");
    for (size_t i = 1; i < points.size(); ++i) {
      Point a = points[i - 1], b = points[i];
      int pieces = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / kDragStepPixels)));
      for (int k = 1; k <= pieces; ++k) {
        float t = static_cast<float>(k) / pieces;
        if (!send("move", {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t})) return fail("move refused");
        game_.ok("wait 0.017");
      }
    }
    if (!send("up", points.back())) return fail("up refused");
    return true;
  }

  void photograph() {
    if (step_ == 0) return;
    char name[128];
    std::snprintf(name, sizeof name, "%02d-%s.png", step_, stepName_.c_str());
    Json answer = game_.send("shot " + (shots_ / name).string());
    EXPECT_TRUE(answer["ok"].boolean) << "screenshot of step " << stepName_ << ": " << answer["error"].str();
  }

  bool fail(const std::string& why) {
    ADD_FAILURE() << where_ << "\n  " << why;
    return false;
  }

  Runner& game_;
  fs::path shots_;
  std::string where_;
  int step_ = 0;
  std::string stepName_;
  std::vector<Json> stepEvents_;
};

}  // namespace

TEST(Playthrough, TheWholeGameFromTheTitleToTheSharedPicture) {
  fs::path script = fs::path(SALON_SOURCE_DIR) / "tests/scenes/playthrough/playthrough.txt";
  std::vector<Line> lines = readScript(script);
  ASSERT_FALSE(lines.empty()) << script;
  fs::path shots = fs::path(SALON_RUNNER).parent_path() / "playthrough";
  fs::create_directories(shots);
  std::vector<fs::path> old;
  for (const auto& entry : fs::directory_iterator(shots)) old.push_back(entry.path());
  for (const fs::path& file : old) fs::remove(file);

  Runner game;
  Playthrough play(game, shots);
  play.run(lines);
  EXPECT_GE(play.steps(), 5);
}
