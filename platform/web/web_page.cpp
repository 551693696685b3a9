/*
 * Carries calls from C++ into JavaScript in two layers: EM_JS functions, whose bodies run as
 * script, and the platform::web functions that wrap them in C++ types. Booleans cross as 0 or 1,
 * and strings as pointers that the script decodes during the call, so a caller's string need not
 * outlive it. No state is kept here.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>

#include "engine/core/log.h"

// The page's script (salon_page.js) defines Module.page; each call below is a
// thin hand-over to it.
EM_JS(int, js_test_served, (), { return Module.page.testServed() ? 1 : 0; });
EM_JS(int, js_driver_mode, (), { return Module.page.driverMode() ? 1 : 0; });
// The pointers are byte addresses, while HEAP32 is indexed in four-byte integers, hence the shift:
// address 1024 is element 256. With no forced frame, neither output is written.
EM_JS(int, js_forced_frame, (int* w, int* h), {
  var f = Module.page.forcedFrame();
  if (!f) return 0;
  HEAP32[w >> 2] = f[0];
  HEAP32[h >> 2] = f[1];
  return 1;
});
EM_JS(int, js_asset_scale, (), { return Module.page.assetScale(); });
EM_JS(float, js_inset, (int side), { return Module.page.insets()[side]; });
EM_JS(void, js_start_failed, (const char* reason), { Module.page.failed(UTF8ToString(reason)); });
EM_JS(void, js_ask_to_quit, (), { Module.page.askToQuit(); });
EM_JS(void, js_offer_picture, (const char* path, int share),
      { Module.page.offerPicture(UTF8ToString(path), !!share); });
EM_JS(void, js_more_apps, (), { Module.page.openMoreApps(); });
// Asks the browser directly rather than Module.page. True means only that the browser sees a
// network, not that a server can be reached.
EM_JS(int, js_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(void, js_persist_soon, (), { Module.page.persistSoon(); });
// slice() copies the range out of the program's memory, so the caller may free its bytes at once.
// The copy's buffer holds just this sound; the buffer behind a subarray() view would be the whole
// heap.
EM_JS(void, js_audio_load, (const char* name, const unsigned char* bytes, int size),
      { Module.page.audio.load(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size).buffer); });
EM_JS(void, js_audio_music, (const char* name, int loop), { Module.page.audio.playMusic(UTF8ToString(name), !!loop); });
EM_JS(void, js_audio_stop_music, (), { Module.page.audio.stopMusic(); });
EM_JS(void, js_audio_pause_music, (int paused), { Module.page.audio.pauseMusic(!!paused); });
EM_JS(void, js_audio_effect, (unsigned id, const char* name, int loop, float pitch, float pan, float gain),
      { Module.page.audio.playEffect(id, UTF8ToString(name), !!loop, pitch, pan, gain); });
EM_JS(void, js_audio_stop_effect, (unsigned id), { Module.page.audio.stopEffect(id); });
EM_JS(void, js_audio_pause_effects, (int paused), { Module.page.audio.pauseEffects(!!paused); });
EM_JS(void, js_audio_volume, (int music, float volume), { Module.page.audio.volume(!!music, volume); });
EM_JS(void, js_screen_changed, (double since), { Module.page.audio.screenChanged(since); });

namespace platform::web {

bool testServed() { return js_test_served() != 0; }
bool driverMode() { return js_driver_mode() != 0; }
bool forcedFrame(int& width, int& height) {
  int w = 0, h = 0;
  // The sides are checked before the product, which keeps the multiplication small enough for a
  // 32-bit long. 4096x2048 passes at 8388608 pixels; 4096x2049 is refused although both sides are
  // in range.
  if (js_forced_frame(&w, &h) == 0) return false;
  // The native runner's bound: 16 to 4096 a side, 4096x2048 pixels at most.
  if (w < 16 || h < 16 || w > 4096 || h > 4096 || static_cast<long>(w) * h > 4096L * 2048) {
    engine::logLine("platform", "the page forced a %dx%d frame; the canvas decides", w, h);
    return false;
  }
  // The caller's variables are set only on success, so after false it can go on to measure the
  // canvas.
  width = w;
  height = h;
  return true;
}
int assetScale() { return js_asset_scale(); }
// The indices follow the order top, right, bottom, left. Each one asks the page afresh.
engine::Insets safeInsets() { return {js_inset(0), js_inset(1), js_inset(2), js_inset(3)}; }
void startFailed(const std::string& reason) { js_start_failed(reason.c_str()); }
void askToQuit() { js_ask_to_quit(); }
void offerPicture(const std::string& path, bool share) { js_offer_picture(path.c_str(), share ? 1 : 0); }
void openMoreApps() { js_more_apps(); }
bool isOnline() { return js_online() != 0; }
void persistSoon() { js_persist_soon(); }
void audioLoad(const std::string& name, const unsigned char* bytes, size_t size) {
  // The length crosses as an int, so a sound must stay below 2 GiB.
  js_audio_load(name.c_str(), bytes, static_cast<int>(size));
}
void audioPlayMusic(const std::string& name, bool loop) { js_audio_music(name.c_str(), loop ? 1 : 0); }
void audioStopMusic() { js_audio_stop_music(); }
void audioPauseMusic(bool paused) { js_audio_pause_music(paused ? 1 : 0); }
void audioPlayEffect(unsigned id, const std::string& name, bool loop, float pitch, float pan, float gain) {
  js_audio_effect(id, name.c_str(), loop ? 1 : 0, pitch, pan, gain);
}
void audioStopEffect(unsigned id) { js_audio_stop_effect(id); }
void audioPauseEffects(bool paused) { js_audio_pause_effects(paused ? 1 : 0); }
void audioVolume(bool music, float volume) { js_audio_volume(music ? 1 : 0, volume); }
void screenChanged(double sinceMs) { js_screen_changed(sinceMs); }

}  // namespace platform::web
