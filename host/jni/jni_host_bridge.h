// The host bridge over the Java native interface: the game's host requests
// become static method calls on our Java classes. The classes are looked up
// once, when the bridge is made, and kept as global references: on Android a
// thread the library attached itself sees only the system class loader, so
// it could not find them by name. Methods are looked up by name and
// signature at each call, so a host build that lacks a class or a method
// simply never sees the request. Also the native side of the one call the
// host makes into the game. The library's load hook, which installs the
// bridge, is Android's entry point: platform/android/.
//
// Requests may come from any thread: a thread the VM does not know yet is
// attached for its lifetime and detached when it ends. No pending Java
// exception is ever left behind on the calling thread.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "host/host_bridge.h"

namespace host {

// The Java package of HostActivity and Connectivity.
inline constexpr const char* kHostPackage = "com/salonstudio/beauty";
// The JNI version the bridge asks of the VM.
inline constexpr jint kJniVersion = JNI_VERSION_1_6;
// The host classes the game calls, by their short names.
inline constexpr const char* kHostClasses[] = {"HostActivity", "Connectivity"};

class JniHostBridge final : public HostBridge {
 public:
  // packagePath names the package that holds the host classes, with slashes
  // or dots ("com/salonstudio/beauty"); short class names resolve inside it.
  // Finds kHostClasses with the calling thread's class loader: make it where
  // the host's loader is in effect (JNI_OnLoad, or a native method of the
  // host's), never on a thread the library attached.
  JniHostBridge(JavaVM* vm, std::string packagePath);
  ~JniHostBridge() override;
  JniHostBridge(JniHostBridge&& other) noexcept;
  JniHostBridge& operator=(JniHostBridge&& other) noexcept;
  JniHostBridge(const JniHostBridge&) = delete;
  JniHostBridge& operator=(const JniHostBridge&) = delete;

  bool callStaticVoid(const char* className, const char* method, const char* signature) override;
  std::optional<bool> callStaticBoolean(const char* className, const char* method, const char* signature) override;

 private:
  struct Lookup;
  // The calling thread's environment, class and method, or nothing (with no
  // exception left pending) when any of them is unavailable.
  std::optional<Lookup> lookup(const char* className, const char* method, const char* signature) const;

  struct HostClass {
    std::string name;  // short name
    jclass global;     // global reference, valid on every thread
  };
  void release();

  JavaVM* vm_;
  std::vector<HostClass> classes_;  // the host classes that were found
};

}  // namespace host

extern "C" {
// HostActivity.BannerAdLoaded(String): the ad provider has a banner ready.
// The game only notes it in the debug log. Any thread.
JNIEXPORT void JNICALL Java_com_salonstudio_beauty_HostActivity_BannerAdLoaded(JNIEnv* env, jclass cls, jstring text);
}
