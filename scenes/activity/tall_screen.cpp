/*
 * Fits a built layer to the frame: first the squash and the backdrop's stretch, then, only while
 * isIphone5 is set, the row's move and growth.
 */
#include "scenes/activity/tall_screen.h"

#include "app/game_state.h"
#include "app/screen_shape.h"
#include "engine/scene/layer.h"

void squashForTallScreen(engine::Layer& layer, const TallScreenRow& row) {
  const ScreenShape& shape = screenShape();
  if (!isIphone5 && shape.squash == 1) return;
  layer.setScaleY(shape.squash);
  engine::Node* b = row.tallBackdrop && isIphone5 ? nullptr : row.backdrop;
  if (b) {
    if (row.stretch == BackdropStretch::HeightTo)
      b->setScaleY(shape.cover);
    else
      b->setScale(b->scaleX() * shape.cover, b->scaleY() * shape.cover);
  }
  if (!isIphone5) return;
  if (row.moved) row.moved->setPosition(row.movedTo);
  // Multiplies the scale as built, so a second call would grow the node again.
  if (engine::Node* g = row.grown) g->setScale(g->scaleX() * row.growth, g->scaleY() * row.growth);
}
