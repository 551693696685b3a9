// The list of every spa tool, gathered from the groups once.
#include "scenes/spa/spa_tools.h"

const std::vector<const SpaTool*>& spaTools() {
  static const std::vector<const SpaTool*> all = [] {
    std::vector<const SpaTool*> tools;
    for (std::span<const SpaTool> group : {cleansingTools(), maskTools(), blemishTools(), eyeCareTools()})
      for (const SpaTool& tool : group) tools.push_back(&tool);
    return tools;
  }();
  return all;
}

const SpaTool* findSpaTool(int id) {
  for (const SpaTool* tool : spaTools())
    if (tool->id == id) return tool;
  return nullptr;
}
