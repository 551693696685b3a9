// Just enough of SDL's message box for the desktop host to compile in the
// browser build, where the page shows its own dialogs instead.
#pragma once

struct SDL_Window;
enum { SDL_MESSAGEBOX_INFORMATION = 0x40, SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT = 1,
       SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT = 2 };
struct SDL_MessageBoxButtonData {
  unsigned flags;
  int buttonid;
  const char* text;
};
struct SDL_MessageBoxData {
  unsigned flags;
  SDL_Window* window;
  const char* title;
  const char* message;
  int numbuttons;
  const SDL_MessageBoxButtonData* buttons;
  const void* colorScheme;
};
inline SDL_Window* SDL_GL_GetCurrentWindow() { return nullptr; }
inline int SDL_ShowMessageBox(const SDL_MessageBoxData*, int*) { return -1; }
inline const char* SDL_GetError() { return "no message boxes in the browser"; }
