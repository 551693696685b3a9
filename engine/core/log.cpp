/*
 * Formats each line once, then gives the same text to standard error, unless silenced, and to the
 * observer, if set.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {
LogObserver& observer() {
  static LogObserver o;
  return o;
}
bool g_toStderr = true;
}  // namespace

void logLine(const char* tag, const char* format, ...) {
  // vsnprintf cuts longer text to 4095 characters and still ends it with a zero.
  char text[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (g_toStderr) std::fprintf(stderr, "[%s] %s\n", tag, text);
  if (observer()) observer()(tag, text);
}

void setLogObserver(LogObserver o) { observer() = std::move(o); }
void setLogToStderr(bool enabled) { g_toStderr = enabled; }

}  // namespace engine
