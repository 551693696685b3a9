// Helpers for driving the dress-up scene like a player: getting there through
// the menus and reading nodes out of the driver's scene dump.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/runner.h"

namespace dressup_session {

using testing_support::Json;
using testing_support::Runner;

// From the selection screen into the dress-up scene (the entry bounce settles first).
inline void enterFromSelection(Runner& game) {
  ASSERT_EQ(game.scene(), "LevelScreen");
  game.ok("wait 2");
  game.ok("tap dressUpButton");
  game.ok("wait 0.6");
  ASSERT_EQ(game.scene(), "DressUP");
}

// From a fresh title screen to the dress-up scene, as a player gets there.
inline void openFromTitle(Runner& game) {
  game.ok("wait 3");  // the title's buttons slide in
  game.ok("tap playButton");
  game.ok("wait 1.3");
  ASSERT_NO_FATAL_FAILURE(enterFromSelection(game));
}

// The leave button at once: the first tap starts the ending, the second one
// does not wait for it.
inline void leaveAtOnce(Runner& game) {
  game.ok("tap nextButton");
  game.ok("tap nextButton");
  ASSERT_EQ(game.scene(), "LevelScreen");
}

// Depth-first search of a dump subtree, the node itself included.
inline const Json* findNode(const Json& tree, const std::string& name) {
  if (tree["name"].str() == name) return &tree;
  for (const Json& child : tree["children"].items)
    if (const Json* found = findNode(child, name)) return found;
  return nullptr;
}

struct Placed {
  std::string parent;
  const Json* node;
};
// Every node of that name with the name of its parent, in drawing order.
inline void collect(const Json& tree, const std::string& name, std::vector<Placed>& out) {
  for (const Json& child : tree["children"].items) {
    if (child["name"].str() == name) out.push_back({tree["name"].str(), &child});
    collect(child, name, out);
  }
}

// "play X" for every effect started, "stopAll" for a stop.
inline std::vector<std::string> soundPlays(Runner& game) {
  std::vector<std::string> ops;
  for (const Json& e : game.events("sound")) {
    const std::string& op = e["op"].str();
    if (op == "play") ops.push_back("play " + e["file"].str());
    if (op == "stopAll") ops.push_back("stopAll");
  }
  return ops;
}

inline int count(const std::vector<std::string>& list, const std::string& item) {
  int n = 0;
  for (const std::string& s : list) n += s == item;
  return n;
}

}  // namespace dressup_session
