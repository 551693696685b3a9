// The application object as the host sees it: the game's requests to the
// Android activity (exit dialog, more apps, share sheet, album, banner ads).
// Each request is a one-way static call through the installed host bridge;
// with no bridge, or when the host lacks the method, the request is skipped
// silently and the game goes on as if it had been served. Main thread only.
#pragma once

#include "engine/core/application.h"

namespace host {

class HostApplication : public engine::Application {
 public:
  // The host's "do you want to quit" dialog; the host ends the process.
  void ExitPopUp();
  // The host's page of the maker's other apps.
  void MoreApps();
  // Shares the picture the settings panel saved just before.
  void ShowShareDailog();
  void SaveImageToAlbum();
  void ShowBannerAd();
  void HideBannerAd();
};

}  // namespace host
