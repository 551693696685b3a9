// Fit scales: the window size over the design size of its orientation. The
// scenes multiply positions and scales by them; with the exact-fit design
// resolution set at launch both are 1.0, but they are read fresh each call.
#pragma once

#include "engine/core/geometry.h"

// The design size of a frame's orientation: 768 x 1024 upright, 1024 x 768
// lying (a square frame takes 1024 x 1024).
engine::Size designSizeFor(engine::Size frame);

float fitScaleX();
float fitScaleY();
