// The debug log: printf-style lines with a tag, written to standard error and
// offered to an optional observer (the test driver records them as events).
// Main thread only.
#pragma once

#include <functional>
#include <string>

namespace engine {

#if defined(__GNUC__)
#define ENGINE_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define ENGINE_PRINTF(f, a)
#endif

// Writes one line "[tag] text". Lines longer than a few kilobytes are cut.
void logLine(const char* tag, const char* format, ...) ENGINE_PRINTF(2, 3);

// Game code's debug log, tag "game".
#define GAME_LOG(...) ::engine::logLine("game", __VA_ARGS__)

using LogObserver = std::function<void(const std::string& tag, const std::string& text)>;
// Replaces the observer; an empty function removes it.
void setLogObserver(LogObserver observer);
// Silences standard error (the observer still sees every line).
void setLogToStderr(bool enabled);

}  // namespace engine
