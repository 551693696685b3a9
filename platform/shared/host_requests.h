// What the hosts of every runner (the window, the headless runner and the
// browser) share when they serve the game's requests: where the shared
// picture is, copying it into a pictures folder, and reporting each request
// as a "host" event.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The picture the settings panel shares: writableDir()/Image_Save.png.
std::string sharedPicturePath();

// $XDG_PICTURES_DIR, else ~/Pictures (else ./Pictures with no home).
std::string userPicturesDir();

// Copies `picture` into `folder` (created when missing) under the first free
// name "beauty_salon_N.png", so earlier saves are kept. Returns the new
// file's path, or nothing (logged) when the picture is missing or the copy
// fails.
std::optional<std::string> copyToPictures(const std::string& picture, const std::string& folder);

// Reports a host request as a "host" event, with the file it concerns if any.
void reportHostRequest(const char* method, const std::string& file = {});

}  // namespace platform
