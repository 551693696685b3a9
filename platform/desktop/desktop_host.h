// The host of the desktop window: answers the game's host requests the way
// the Android activity would. The exit dialog is a real Yes/No message box
// over the window, and yes asks the window to leave its loop; more apps,
// share, save to album and banners are reported as "host" events and logged;
// share names the saved picture and save to album copies it into the user's
// pictures folder; connectivity answers false. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host_bridge.h"
#include "platform/shared/host_requests.h"

namespace platform {

class DesktopHost final : public host::HostBridge {
 public:
  // Asks the player whether to quit; true means yes.
  using Confirm = std::function<bool()>;

  // `quit` ends the window's loop. `confirmExit` defaults to an SDL message
  // box; `picturesDir` defaults to userPicturesDir().
  explicit DesktopHost(std::function<void()> quit, Confirm confirmExit = {}, std::string picturesDir = {});

  bool callStaticVoid(const char* className, const char* method, const char* signature) override;
  std::optional<bool> callStaticBoolean(const char* className, const char* method, const char* signature) override;

  // A grown-up question asked before anything that leaves the game (more
  // apps, share, save to album); a request whose gate is not passed is
  // logged and dropped. None set: no gate (tests).
  void setParentalGate(Confirm gate) { gate_ = std::move(gate); }

  // The host methods served so far, in order.
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  std::function<void()> quit_;
  Confirm confirmExit_;
  std::string picturesDir_;
  std::vector<std::string> requests_;
  Confirm gate_;
  bool passesGate(const char* method);
};

// The Yes/No box over the game's window; true when the player chose yes.
bool askToQuitWithMessageBox();

// A grown-up question with several answers to pick from, asked twice, so
// a child tapping at random passes once in 16 tries; `choose` shows one
// question with its answers and returns the index picked (-1: none).
using ChooseAnswer = std::function<int(const std::string& question, const std::vector<int>& answers)>;
bool askGrownUp(const ChooseAnswer& choose, unsigned seed);
// askGrownUp through SDL message boxes.
bool askGrownUpWithMessageBox();

}  // namespace platform
