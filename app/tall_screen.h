// Kept until the spa moves over to scenes/activity/.
#pragma once
#include "scenes/activity/tall_screen.h"
