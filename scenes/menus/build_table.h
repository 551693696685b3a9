// The build tables of the menu screens: one row per picture (or particle
// effect) in the order it is added, walked once by `buildPictures`.
//
// A row's position is a share of the window plus design points, raised by
// Isiphone5POS on tall screens for elements near the top. Picture scales are
// multiplied by the fit scales; particle effects keep the size of their file.
#pragma once

#include <cstring>
#include <string>

#include "app/fit_scale.h"
#include "app/game_state.h"
#include "app/screen.h"
#include "engine/particles/particle_node.h"
#include "engine/scene/director.h"

namespace menus {

enum class Raise { No, Tall };

template <class Screen>
struct PictureRow {
  engine::Sprite* Screen::*member;  // where the screen keeps it; null when not kept
  engine::Layer* Screen::*parent;   // the layer it rides on; null for the screen itself
  const char* name;
  const char* file;                 // a ".plist" file makes a particle effect
  int z;
  engine::Vec2 windowShare;         // share of the window size added to `position`
  engine::Vec2 position;
  Raise raise;
  engine::Vec2 scale;
  engine::Vec2 anchor;
};

inline bool isParticleFile(const char* file) {
  size_t n = std::strlen(file);
  return n > 6 && std::strcmp(file + n - 6, ".plist") == 0;
}

// Adds every row to the screen. False when a picture that the screen keeps
// could not be made (the screen's build then fails).
template <class Screen, size_t N>
bool buildPictures(Screen& screen, const PictureRow<Screen> (&rows)[N]) {
  engine::Size win = engine::Director::current()->winSize();
  float fx = fitScaleX(), fy = fitScaleY();
  for (const PictureRow<Screen>& row : rows) {
    engine::Node* parent = row.parent ? static_cast<engine::Node*>(screen.*row.parent) : &screen;
    if (!parent) return false;
    engine::Vec2 at{win.width * row.windowShare.x + row.position.x,
                    win.height * row.windowShare.y + row.position.y +
                        (row.raise == Raise::Tall ? static_cast<float>(Isiphone5POS) : 0.0f)};
    if (isParticleFile(row.file)) {
      engine::ParticleSystemNode* effect = engine::ParticleSystemNode::create(row.file);
      if (!effect) continue;  // a missing effect leaves the screen without snow
      effect->setName(row.name);
      effect->setPosition(at);
      effect->setScale(row.scale.x, row.scale.y);
      parent->addChild(effect, row.z);
      continue;
    }
    engine::Sprite* picture = addPicture(parent, row.name, row.file, at, {row.scale.x * fx, row.scale.y * fy}, row.z);
    if (picture) picture->setAnchor(row.anchor);
    if (row.member) {
      if (!picture) return false;
      screen.*row.member = picture;
    }
  }
  return true;
}

}  // namespace menus
