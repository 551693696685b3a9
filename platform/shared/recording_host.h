// The host of the headless runner: answers the game's host requests the way
// the Android activity would, without any user interface. Every request is
// recorded as a "host" event; the exit dialog waits for the driver's answer;
// share names the saved picture and save to album copies it into a Pictures
// folder under the writable directory (so tests never touch the real home);
// connectivity answers false.
#pragma once

#include <string>

#include "host/host_bridge.h"

namespace platform {

class RecordingHost final : public host::HostBridge {
 public:
  bool callStaticVoid(const char* className, const char* method, const char* signature) override;
  std::optional<bool> callStaticBoolean(const char* className, const char* method, const char* signature) override;
  // Exit dialogs asked for and not yet answered.
  int pendingExitDialogs() const { return pendingExitDialogs_; }
  void answerExitDialog() {
    if (pendingExitDialogs_ > 0) --pendingExitDialogs_;
  }
  // Where save to album puts its copies: writableDir()/Pictures.
  static std::string picturesDir();

 private:
  int pendingExitDialogs_ = 0;
};

}  // namespace platform
