// Tall screens (isIphone5): the scenes squash their whole layer vertically
// and stretch their backdrop back over the bands that the squash leaves
// above and below. Elements near the top are also raised by Isiphone5POS.
#pragma once

inline constexpr float kTallLayerScaleY = 0.75f;
inline constexpr float kTallBackgroundScale = 1.35f;
