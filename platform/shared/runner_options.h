// The command line of both runners (`salon` and `salon-window`), and the
// strict number reading the driver shares: garbage is refused, never read
// as 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct RunnerOptions {
  bool headless = false;
  bool driver = false;
  bool help = false;
  int width = 768, height = 1024;
  std::string data;
  std::string assets;
  uint32_t seed = 1;
  double seconds = 2.0;  // headless without a driver: how long to run
  int freezeAfter = -1;  // window: fixed steps, then hold the frame
  int assetScale = 0;    // the picture set, 1 to 3; 0: picked from the frame
  bool noGpu = false;    // headless: nothing drawn, for checks that read only the layout
};

extern const char kRunnerUsage[];

// Parses the arguments and serves --help: returns the exit status when the
// runner stops here (2 for a bad option, 0 after the help), else nothing.
std::optional<int> readRunnerOptions(int argc, char** argv, RunnerOptions& o);

// The user's data directory for this game, the default of --data:
// $XDG_DATA_HOME/beauty-salon, else ~/.local/share/beauty-salon, else
// ./salon-data.
std::string defaultWritableDir();

// Whether a window could be shown: an X or Wayland display, or a video
// driver chosen by hand.
bool hasDisplay();

// Prints why there is no window and how to run without one.
void reportNoDisplay();

// Seeds the random source, sets the asset root and the writable directory,
// and leaves the picture set asked for where the game's launch reads it.
void applyRunnerOptions(const RunnerOptions& o);

// The whole of `text` as a finite decimal number; false on anything else
// (trailing junk, hex, nan, inf, out of range).
bool parseNumber(std::string_view text, double& out);

// The whole of `text` as an unsigned decimal in [0, max].
bool parseCount(std::string_view text, uint64_t max, uint64_t& out);

}  // namespace platform
