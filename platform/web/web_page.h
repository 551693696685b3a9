// Calls from the game into the page's script (salon_page.js).
#pragma once

#include <string>

#include "engine/core/geometry.h"

namespace platform::web {

// Whether the test server served the page: only then does the address reach
// the driver and the frame, and salon_cmd answer more than queries.
bool testServed();
// Whether the address asked for the driver (?driver): frames only on `wait`.
bool driverMode();
// A frame size forced by the address (?frame=WxH, 16 to 4096 a side, 4096x2048 pixels at most), else false.
bool forcedFrame(int& width, int& height);
// The picture set the page downloaded (1, 2 or 3): the only one there is.
int assetScale();
// The safe-area insets on the canvas, in its pixels, as the page reads them now.
engine::Insets safeInsets();
// The game cannot start (`reason`: "no WebGL", or what else went wrong): the
// page says so to the grown-up, and its ready promise rejects.
void startFailed(const std::string& reason);
void askToQuit();
// Shows the parental gate, then shares or downloads the picture at `path`.
void offerPicture(const std::string& path, bool share);
void openMoreApps();
bool isOnline();
// Copies the writable directory to IndexedDB soon (coalesced).
void persistSoon();
// The audio context's side: decoded sounds are kept by name.
void audioLoad(const std::string& name, const unsigned char* bytes, size_t size);
void audioPlayMusic(const std::string& name, bool loop);
void audioStopMusic();
void audioPauseMusic(bool paused);
void audioPlayEffect(unsigned id, const std::string& name, bool loop, float pitch, float pan, float gain);
void audioStopEffect(unsigned id);  // 0 stops every effect
void audioPauseEffects(bool paused);
void audioVolume(bool music, float volume);
// A new screen came in the frame that began at `sinceMs` (the page's clock).
void screenChanged(double sinceMs);

}  // namespace platform::web
