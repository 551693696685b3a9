// Fit scales: the window size over the design size of its orientation. The
// scenes multiply positions and scales by them; with the exact-fit design
// resolution set at launch both are 1.0, but they are read fresh each call.
#pragma once

float fitScaleX();
float fitScaleY();
