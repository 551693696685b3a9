// An activity's own controls, the side panel behind its item strips and the
// strips, carry tags from 5000: the side panel 5000 and strip k 5000 + k.
// The settings panel's share capture finds them by these tags and leaves
// them out of the shared picture.
#pragma once

inline constexpr int kOwnControlsTag = 5000;
inline constexpr int kSidePanelTag = kOwnControlsTag;
constexpr int stripTag(int k) { return kOwnControlsTag + k; }
