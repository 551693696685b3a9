// Kept until the spa moves over to scenes/paint/.
#pragma once
#include "scenes/paint/stroke_stamps.h"
