// Writes the shared game state, by the variables' own names, for tools.
#pragma once

#include "engine/core/json.h"

void describeSharedGameState(engine::JsonWriter& out);
