#include "platform/desktop/desktop_host.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/log.h"

namespace platform {
namespace {

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

bool askToQuitWithMessageBox() {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.window = SDL_GL_GetCurrentWindow();  // the game's window, when there is one
  box.title = "Beauty Salon";
  box.message = "Do you want to quit the game?";
  box.numbuttons = 2;
  box.buttons = buttons;
  int chosen = 0;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    engine::logLine("host", "cannot show the exit dialog: %s", SDL_GetError());
    return false;
  }
  return chosen == 1;
}

DesktopHost::DesktopHost(std::function<void()> quit, Confirm confirmExit, std::string picturesDir)
    : quit_(std::move(quit)),
      confirmExit_(confirmExit ? std::move(confirmExit) : Confirm(askToQuitWithMessageBox)),
      picturesDir_(picturesDir.empty() ? userPicturesDir() : std::move(picturesDir)) {}

bool DesktopHost::callStaticVoid(const char* className, const char* method, const char*) {
  if (!is(className, "HostActivity")) return false;
  if (is(method, "showExitDialog")) {
    requests_.push_back(method);
    reportHostRequest(method);
    // The dialog is modal: the game waits for the answer, as it would behind
    // the Android dialog.
    bool yes = confirmExit_();
    engine::logLine("host", "exit dialog answered %s", yes ? "yes" : "no");
    if (yes && quit_) quit_();
    return true;
  }
  if (is(method, "ShowShareDailog")) {
    std::string file = sharedPicturePath();
    requests_.push_back(method);
    reportHostRequest(method, file);
    engine::logLine("host", "share %s", file.c_str());
    return true;
  }
  if (is(method, "SaveImageToAlbum")) {
    std::optional<std::string> saved = copyToPictures(sharedPicturePath(), picturesDir_);
    requests_.push_back(method);
    reportHostRequest(method, saved.value_or(std::string()));
    return true;
  }
  for (const char* known : {"moreApps", "showBanner", "hideBanner"}) {
    if (!is(method, known)) continue;
    requests_.push_back(method);
    reportHostRequest(method);
    engine::logLine("host", "%s (nothing to show on the desktop)", method);
    return true;
  }
  return false;
}

std::optional<bool> DesktopHost::callStaticBoolean(const char* className, const char* method, const char*) {
  if (!is(className, "Connectivity") || !is(method, "isConnectedToInternet")) return std::nullopt;
  requests_.push_back(method);
  reportHostRequest(method);
  return false;
}

}  // namespace platform
