#include "scenes/activity/tall_screen.h"

#include "app/game_state.h"
#include "engine/scene/layer.h"

void squashForTallScreen(engine::Layer& layer, const TallScreenRow& row) {
  if (!isIphone5) return;
  layer.setScaleY(kTallLayerScaleY);
  if (engine::Node* b = row.backdrop) {
    if (row.stretch == BackdropStretch::HeightTo)
      b->setScaleY(kTallBackgroundScale);
    else
      b->setScale(b->scaleX() * kTallBackgroundScale, b->scaleY() * kTallBackgroundScale);
  }
  if (row.moved) row.moved->setPosition(row.movedTo);
  if (engine::Node* g = row.grown) g->setScale(g->scaleX() * row.growth, g->scaleY() * row.growth);
}
