// "New look" on the selection screen: a button at the top that starts the
// whole look over (resetLook), behind a confirmation a child cannot give by
// accident. The first tap opens a small card with a big tick and a cross; the
// tick must be held for kHoldSeconds while a ring grows round it before the
// look resets. Letting go or sliding off early only stops the ring; the
// cross or a tap beside the card closes the card.
//
// Its own touch listener is asked before the screen's (it is drawn above
// it): closed, it takes only touches on its button; open, it takes every
// touch, so nothing behind the card is chosen meanwhile. Main thread only;
// the members point into its own children.
#pragma once

#include "engine/scene/layer.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class NewLook : public engine::Layer {
 public:
  // Holding the tick this long resets the look.
  static constexpr float kHoldSeconds = 1.0f;

  // Adds the button to the screen (drawn above its cards); null when a
  // picture is missing.
  static NewLook* addTo(engine::Node* screen);
  bool init() override;
  const char* typeName() const override { return "NewLook"; }
  void describeState(engine::JsonWriter& out) const override;

  bool isOpen() const;
  bool isHolding() const { return holding; }

  engine::Sprite* newLookButton = nullptr;
  engine::Sprite* newLookCard = nullptr;
  engine::Sprite* newLookYes = nullptr;
  engine::Sprite* newLookNo = nullptr;
  engine::Sprite* newLookRing = nullptr;

 private:
  enum class Pressed { Nothing, Button, Yes, No, Outside };

  bool began(engine::Touch& touch);
  void moved(engine::Touch& touch);
  void ended(engine::Touch& touch);
  Pressed under(engine::Touch& touch) const;
  void open();
  void close();
  void startHold();
  void stopHold();
  void confirmed();

  Pressed pressed = Pressed::Nothing;
  bool holding = false;
};
