/*
 * Keeps the most recently constructed application as the current one until that instance is
 * destroyed.
 */
#include "engine/core/application.h"

namespace engine {
namespace {
Application* g_current = nullptr;
}
Application::Application() { g_current = this; }
Application::~Application() {
  if (g_current == this) g_current = nullptr;
}
Application* Application::current() { return g_current; }
}  // namespace engine
