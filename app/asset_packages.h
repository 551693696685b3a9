// The browser brings the game's files in packages, one for the title, one for
// the selection, then one for each activity and the gallery, fetched in
// packageOrder() while the child plays. The page marks a package that is not
// in yet with an empty file <asset root>/pending/<package>, and removes it
// when the package lands; everywhere else there are no marks and every
// package is in from the start.
#pragma once

#include <string>
#include <vector>

#include "app/navigation.h"

namespace engine {
class FileSystem;
}

// The packages in the order they are fetched; the first comes before the game starts.
const std::vector<std::string>& packageOrder();
// The package holding the files first opened on the destination's screen.
const std::string& packageOf(Destination to);
// Whether the destination's package and every earlier one are in.
bool packageReady(const engine::FileSystem& files, Destination to);
