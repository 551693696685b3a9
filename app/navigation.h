// Where the screens lead, without one screen knowing another: a screen asks
// to go to a destination, and the game's composition (scenes/composition/game_scenes.cpp)
// says which screen each destination builds and which comes first. Main
// thread only, like every scene switch.
#pragma once

namespace engine {
class Scene;
}

enum class Destination { Title, Selection, Spa, MakeUp, DressUp, Gallery };

// Defined by the composition: a new scene for `to` (null when it cannot be
// built), and the scene the game starts with.
engine::Scene* buildScene(Destination to);
engine::Scene* buildFirstScene();

// Replaces the running scene by a new scene of `to` at once, without a transition.
void goTo(Destination to);
// The picture turning over a screen while the next one's package is still
// coming: the first package must bring it.
const char* packageWaitPicture();
