#include "app/game_state.h"

bool isIphone5 = false;
int32_t Isiphone5POS = 0;
bool isSoundOnOff = false;
bool isMusicOnOff = false;
int8_t Levelmove = 1;
int8_t Currant_Level = 1;
int32_t eyeBallNo = 1;
int32_t eyeLesh = 2;
int32_t eyeShadow = 0;
int32_t faceshadow = 0;
int32_t lips = 11;
int32_t hair = 2;
int32_t earring1 = 11;
int32_t nackless1 = 11;
int32_t BindiNo = 11;
int32_t TikaNo = 11;
int32_t dress1 = 1;
int32_t HandItemNo = 11;

void resetSharedGameState() {
  isIphone5 = false;
  Isiphone5POS = 0;
  isSoundOnOff = false;
  isMusicOnOff = false;
  Levelmove = 1;
  Currant_Level = 1;
  eyeBallNo = 1;
  eyeLesh = 2;
  eyeShadow = 0;
  faceshadow = 0;
  lips = 11;
  hair = 2;
  earring1 = 11;
  nackless1 = 11;
  BindiNo = 11;
  TikaNo = 11;
  dress1 = 1;
  HandItemNo = 11;
}
