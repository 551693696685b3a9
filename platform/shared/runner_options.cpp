/*
 * Turns the command line into a RunnerOptions and hands the result to the engine.
 * readRunnerOptions comes first: it fills in default folders, walks the arguments from left to
 * right and tells the runner whether to stop. applyRunnerOptions then passes the seed, folders and
 * picture set on. A repeated option overrides its earlier value.
 */
#include "platform/shared/runner_options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/file_system.h"
#include "engine/core/random.h"

#ifndef SALON_DEFAULT_ASSETS
#define SALON_DEFAULT_ASSETS "assets"
#endif

namespace platform {

// The limits quoted here are plain text, so a change to kMaxFrameSide, kMaxFramePixels or the
// checks in parseRunnerOptions has to be repeated here.
const char kRunnerUsage[] =
    "usage: salon [options]\n"
    "  --headless             render off-screen with a simulated clock (no window, no sound)\n"
    "  --driver               read driver commands on standard input, one JSON answer a line\n"
    "                         (in the window too: commands run between frames)\n"
    "  --frame WxH            frame in pixels, 16 to 4096 a side, 4096x2048 in all at most\n"
    "                         (default 768x1024)\n"
    "  --data DIR             writable directory (default $XDG_DATA_HOME/beauty-salon)\n"
    "  --assets DIR           asset root (default the repository's assets/)\n"
    "  --seed N               seed of the random source, 0 to 4294967295 (default 1)\n"
    "  --seconds S            headless without --driver: seconds to run, 0 to 86400 (default 2)\n"
    "  --freeze-after FRAMES  window: step FRAMES frames of 1/60 s, then hold the picture\n"
    "  --asset-scale N        picture set: 1, 2 or 3, or 0 to pick it from the frame (default 0)\n"
    "  --no-gpu               headless: lay out and run the game without drawing (no GL; shot refuses)\n"
    "  --help                 this text\n";

// strtod in the C locale held to from_chars's rules (no blanks, no sign '+',
// no hex): from_chars for doubles is missing from the browser build's library.
bool parseNumber(std::string_view text, double& out) {
  // strtod itself would skip leading blanks, accept a '+' and read "0x10" as 16, so these are
  // turned away beforehand.
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
      text.find_first_of("xX") != std::string_view::npos)
    return false;
  // strtod needs a terminating zero, which a string_view does not promise.
  std::string plain(text);
  char* end = nullptr;
  double v = std::strtod(plain.c_str(), &end);
  // The number must reach the end of the text: "2.5s" stops at the s and is refused. "1e999"
  // becomes infinity and fails here, as do "nan" and "inf".
  if (end != plain.c_str() + plain.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseCount(std::string_view text, uint64_t max, uint64_t& out) {
  if (text.empty()) return false;
  uint64_t v = 0;
  // For an unsigned type from_chars takes no sign and no blanks, so "-1" is an error and does not
  // wrap round. A value beyond 64 bits sets ec, and "12x" leaves end short of the text's end.
  // `out` is written only on success.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  if (ec != std::errc() || end != text.data() + text.size() || v > max) return false;
  out = v;
  return true;
}

namespace {

// Software GL draws a second of game at 4096x2048 in about 13 s on two cores;
// at 4096x4096 it took 80 s, at 8192x8192 50 s on nine. The biggest frames in
// use (2048x2732, 1440x3200) fit with room to spare.
constexpr uint64_t kMaxFrameSide = 4096;
// That is 8,388,608 pixels; 2048x2732 needs 5,595,136 of them.
constexpr uint64_t kMaxFramePixels = 4096 * 2048;

// Splits at the first 'x', so "768x1024x2" leaves "1024x2" for the height, which parseCount
// refuses. Both sides are capped before they are multiplied, so the product cannot overflow;
// 4096x4096 passes the side checks and fails on pixels. Width and height change only when
// everything holds.
bool parseFrame(std::string_view text, int& width, int& height) {
  size_t x = text.find('x');
  uint64_t w = 0, h = 0;
  if (x == std::string_view::npos || !parseCount(text.substr(0, x), kMaxFrameSide, w) ||
      !parseCount(text.substr(x + 1), kMaxFrameSide, h) || w < 16 || h < 16 || w * h > kMaxFramePixels)
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

// Fills `o` from the arguments; false (with a line on standard error) when
// an option is unknown or its value is not acceptable.
static bool parseRunnerOptions(int argc, char** argv, RunnerOptions& o) {
  // Only empty folders get a default, so a runner may set its own before parsing.
  if (o.data.empty()) o.data = defaultWritableDir();
  if (o.assets.empty()) o.assets = SALON_DEFAULT_ASSETS;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument and moves the loop past it. At the end of the line it gives
    // null, which each option tests before using the value.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    // The result is false each time, so `return refuse(...)` both prints the reason and ends the
    // parsing.
    auto refuse = [&](const char* wants) {
      std::fprintf(stderr, "salon: %s wants %s\n", a.c_str(), wants);
      return false;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--driver") {
      o.driver = true;
    } else if (a == "--no-gpu") {
      o.noGpu = true;
    } else if (a == "--frame") {
      const char* v = next();
      if (!v || !parseFrame(v, o.width, o.height)) return refuse("WxH, 16 to 4096 a side and 4096x2048 pixels at most");
    } else if (a == "--data" || a == "--assets") {
      const char* v = next();
      // An empty argument, as from a quoted shell variable that is unset, counts as missing.
      if (!v || !*v) return refuse("a directory");
      (a == "--data" ? o.data : o.assets) = v;
    } else if (a == "--seed") {
      const char* v = next();
      uint64_t seed = 0;
      // The UINT32_MAX limit is what keeps the cast below from losing bits.
      if (!v || !parseCount(v, UINT32_MAX, seed)) return refuse("a whole number from 0 to 4294967295");
      o.seed = static_cast<uint32_t>(seed);
    } else if (a == "--freeze-after") {
      const char* v = next();
      uint64_t frames = 0;
      // The limit fits an int and is about 46 hours at 60 frames a second. 0 is accepted and stays
      // distinct from the default of -1.
      if (!v || !parseCount(v, 10000000, frames)) return refuse("a frame count from 0 to 10000000");
      o.freezeAfter = static_cast<int>(frames);
    } else if (a == "--asset-scale") {
      const char* v = next();
      uint64_t set = 0;
      if (!v || !parseCount(v, 3, set)) return refuse("0 (pick from the frame), 1, 2 or 3");
      o.assetScale = static_cast<int>(set);
    } else if (a == "--seconds") {
      const char* v = next();
      // parseNumber has already refused nan, which would slip through both range comparisons.
      if (!v || !parseNumber(v, o.seconds) || o.seconds < 0 || o.seconds > 86400)
        return refuse("seconds from 0 to 86400");
    } else {
      std::fprintf(stderr, "salon: unknown option %s\n%s", a.c_str(), kRunnerUsage);
      return false;
    }
  }
  return true;
}

// Help is served only after the whole line has parsed, so "--help --bogus" returns 2. The help
// asked for goes to standard output, complaints to standard error.
std::optional<int> readRunnerOptions(int argc, char** argv, RunnerOptions& o) {
  if (!parseRunnerOptions(argc, argv, o)) return 2;
  if (o.help) {
    std::fputs(kRunnerUsage, stdout);
    return 0;
  }
  return std::nullopt;
}

std::string defaultWritableDir() {
  // A variable set to an empty string counts as unset, here and for HOME; otherwise the path would
  // start at the root folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/beauty-salon";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/beauty-salon";
  return "./salon-data";
}

// Reads only the environment and opens no display, so true does not promise that a window can be
// made.
bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

void reportNoDisplay() {
  std::fprintf(stderr,
               "salon: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
               "run without a window with --headless, e.g. ./run.sh --headless --driver\n");
}

// Changes the engine's shared random source and file system, so it must run before
// RunningGame::assemble starts the session.
void applyRunnerOptions(const RunnerOptions& o) {
  engine::random().reseed(o.seed);
  engine::files().setAssetRoot(o.assets);
  engine::files().setWritableDir(o.data);
  engine::files().setRequestedPictureSet(o.assetScale);
}

}  // namespace platform
