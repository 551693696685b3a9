// What the scenes call to reach the platform: each function forwards to the
// matching request of the running application object, or, for connectivity,
// asks the host itself. Missing pieces (no application, no bridge, no host
// method) make the call a silent no-op. Main thread only.
#pragma once

class PlatformHelper {
 public:
  PlatformHelper() = delete;

  static void MoreApps();
  static void shareImage();
  static void saveImageToCameraRoll();
  static void Show_Banner();
  static void Hide_Banner();
  // True when the host reports the device online; false when it cannot tell.
  static bool hasInternetConnection();
};
