// The game's composition: the screen class behind each destination, and the
// title screen as the first scene.
#include "app/navigation.h"
#include "scenes/dressup/dress_up.h"
#include "scenes/makeup/make_up.h"
#include "scenes/menus/gallery_screen.h"
#include "scenes/menus/level_screen.h"
#include "scenes/menus/main_screen.h"
#include "scenes/spa/spa.h"

engine::Scene* buildScene(Destination to) {
  switch (to) {
    case Destination::Title: return MainScreen::createScene();
    case Destination::Selection: return LevelScreen::createScene();
    case Destination::Spa: return Spa::createScene();
    case Destination::MakeUp: return makeUp::createScene();
    case Destination::DressUp: return DressUP::createScene();
    case Destination::Gallery: return GalleryScreen::createScene();
  }
  return nullptr;
}

engine::Scene* buildFirstScene() { return buildScene(Destination::Title); }
