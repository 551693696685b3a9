/*
 * Writes the shared variables, the fit scales and the window size as fields of a JSON object that
 * the caller has opened and must close. Values are those at the moment of the call, and a current
 * director must exist.
 */
#include "app/state_report.h"

#include "app/fit_scale.h"
#include "app/game_state.h"
#include "engine/scene/director.h"

void describeSharedGameState(engine::JsonWriter& out) {
  out.field("isIphone5", isIphone5).field("Isiphone5POS", Isiphone5POS);
  out.field("isSoundOnOff", isSoundOnOff).field("isMusicOnOff", isMusicOnOff);
  // Both are int8_t, in practice a character type; the cast has them written as numbers.
  out.field("Levelmove", static_cast<int>(Levelmove)).field("Currant_Level", static_cast<int>(Currant_Level));
  out.field("eyeBallNo", eyeBallNo).field("eyeLesh", eyeLesh).field("eyeShadow", eyeShadow);
  out.field("faceshadow", faceshadow).field("lips", lips).field("hair", hair);
  out.field("earring1", earring1).field("nackless1", nackless1).field("BindiNo", BindiNo);
  out.field("TikaNo", TikaNo).field("dress1", dress1).field("HandItemNo", HandItemNo);
  out.field("skinTone", skinTone).field("hairTexture", hairTexture);
  engine::Size win = engine::Director::current()->winSize();
  out.field("fitScaleX", fitScaleX()).field("fitScaleY", fitScaleY());
  out.key("winSize").beginArray().value(win.width).value(win.height).endArray();
}
