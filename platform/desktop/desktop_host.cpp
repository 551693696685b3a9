/*
 * Answers host calls by comparing class and method names, then records, reports and usually logs
 * each one it recognises. Requests that lead out of the game first go through an optional gate,
 * and a refusal ends the call before any picture is touched. The message box functions turn SDL
 * button ids into answers, and a box that cannot be shown counts as a refusal. The arithmetic
 * question is kept apart from its display, so any callback can present it.
 */
#include "platform/desktop/desktop_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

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
  // Only the Yes button's id counts, so any other result keeps the game running.
  return chosen == 1;
}

// Both rounds must be answered correctly, and the first wrong one ends the test. The same seed
// gives the same questions in the same order.
bool askGrownUp(const ChooseAnswer& choose, unsigned seed) {
  std::minstd_rand pick(seed ? seed : 1);
  for (int round = 0; round < 2; ++round) {
    int a = 3 + static_cast<int>(pick() % 7), b = 3 + static_cast<int>(pick() % 7);
    // The four values always differ, as both factors are 3 to 9: for 3 x 4 they are 12, 15, 8 and
    // 20.
    std::vector<int> answers{a * b, a * b + a, a * b - b, (a + 1) * (b + 1)};
    std::shuffle(answers.begin(), answers.end(), pick);
    int chosen = choose("For grown-ups: what is " + std::to_string(a) + " x " + std::to_string(b) + "?", answers);
    // The range test comes first because a cancelled or failed box returns -1, which must not
    // index the list.
    if (chosen < 0 || chosen >= static_cast<int>(answers.size()) || answers[chosen] != a * b) return false;
  }
  return true;
}

bool askGrownUpWithMessageBox() {
  auto choose = [](const std::string& question, const std::vector<int>& answers) {
    std::vector<std::string> labels;
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int answer : answers) labels.push_back(std::to_string(answer));
    // Each button borrows its label's characters, so this loop starts only once labels is
    // complete: growing the vector could move the strings and leave dangling pointers.
    for (size_t i = 0; i < labels.size(); ++i) buttons.push_back({0, static_cast<int>(i), labels[i].c_str()});
    buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, -1, "Cancel"});
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GL_GetCurrentWindow();
    box.title = "Beauty Salon";
    box.message = question.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
      engine::logLine("host", "cannot ask the grown-up question: %s", SDL_GetError());
      return -1;
    }
    return chosen;
  };
  return askGrownUp(choose, static_cast<unsigned>(std::time(nullptr)));
}

// With no gate set every request passes. A refused one is still recorded and reported, but by
// method name alone.
bool DesktopHost::passesGate(const char* method) {
  if (!gate_ || gate_()) return true;
  requests_.push_back(method);
  reportHostRequest(method);
  engine::logLine("host", "%s: the grown-up question was not answered", method);
  return false;
}

DesktopHost::DesktopHost(std::function<void()> quit, Confirm confirmExit, std::string picturesDir)
    : quit_(std::move(quit)),
      confirmExit_(confirmExit ? std::move(confirmExit) : Confirm(askToQuitWithMessageBox)),
      picturesDir_(picturesDir.empty() ? userPicturesDir() : std::move(picturesDir)) {}

// Returns false only for a class or method not handled here; a declined dialog or gate still
// returns true.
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
  if ((is(method, "ShowShareDailog") || is(method, "SaveImageToAlbum") || is(method, "moreApps")) &&
      !passesGate(method))
    return true;
  if (is(method, "ShowShareDailog")) {
    std::string file = sharedPicturePath();
    requests_.push_back(method);
    reportHostRequest(method, file);
    engine::logLine("host", "share %s", file.c_str());
    return true;
  }
  if (is(method, "SaveImageToAlbum")) {
    // Copied before reporting, so the report can carry the resulting path, or an empty string when
    // there was no copy.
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

// An empty optional means the question is not known here, which differs from the answer false.
std::optional<bool> DesktopHost::callStaticBoolean(const char* className, const char* method, const char*) {
  if (!is(className, "Connectivity") || !is(method, "isConnectedToInternet")) return std::nullopt;
  requests_.push_back(method);
  reportHostRequest(method);
  return false;
}

}  // namespace platform
