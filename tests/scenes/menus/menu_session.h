// Small helpers for driving the menus through the runner like a player.
#pragma once

#include <string>
#include <vector>

#include "tests/support/runner.h"

namespace menus_test {

using testing_support::Json;
using testing_support::Runner;

inline Json node(Runner& game, const std::string& name) { return game.ok("node " + name)["node"]; }

// Sound calls since the last look, as "play FILE", "stopAll", ... (volumes left out).
inline std::vector<std::string> soundOps(Runner& game) {
  std::vector<std::string> ops;
  for (const Json& e : game.events("sound")) {
    const std::string& op = e["op"].str();
    if (op == "musicVolume" || op == "effectsVolume") continue;
    ops.push_back(e.has("file") ? op + " " + e["file"].str() : op);
  }
  return ops;
}

// Events of one type and op since the last look, in order, from a list.
inline int count(const std::vector<Json>& events, const std::string& type, const std::string& key,
                 const std::string& value) {
  int n = 0;
  for (const Json& e : events) n += e["type"].str() == type && e[key].str() == value;
  return n;
}

// From the title to the selection, after its entry bounce has settled.
inline void openSelection(Runner& game) {
  game.ok("wait 0.3");  // the play button slides in first
  game.ok("tap playButton");
  game.ok("wait 1.3");
  game.ok("wait 2.1");
}

// On to an activity picked on the selection screen.
inline void openActivity(Runner& game, const std::string& picture) {
  game.ok("tap " + picture);
  game.ok("wait 0.6");
}

// The centre of a node on screen, in frame pixels, as "X Y".
inline std::string centreOf(const Json& n) {
  const Json& s = n["screen"];
  return std::to_string(s[0].num() + s[2].num() / 2) + " " + std::to_string(s[1].num() + s[3].num() / 2);
}

}  // namespace menus_test
