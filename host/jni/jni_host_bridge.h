// The host bridge over the Java native interface: the game's host requests
// become static method calls on our Java classes, looked up by name and
// signature at the time of each call, so a host build that lacks a method
// simply never sees the request. Also the native side of the one call the
// host makes into the game, and the library's load hook.
//
// Requests may come from any thread: a thread the VM does not know yet is
// attached for its lifetime and detached when it ends. No pending Java
// exception is ever left behind on the calling thread.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

#include "host/host_bridge.h"

namespace host {

// The Java package of HostActivity and Connectivity.
inline constexpr const char* kHostPackage = "com/salonstudio/beauty";

class JniHostBridge final : public HostBridge {
 public:
  // packagePath names the package that holds the host classes, with slashes
  // or dots ("com/salonstudio/beauty"); short class names resolve inside it.
  JniHostBridge(JavaVM* vm, std::string packagePath);

  bool callStaticVoid(const char* className, const char* method, const char* signature) override;
  std::optional<bool> callStaticBoolean(const char* className, const char* method,
                                        const char* signature) override;

 private:
  struct Lookup;
  // The calling thread's environment, class and method, or nothing (with no
  // exception left pending) when any of them is unavailable.
  std::optional<Lookup> lookup(const char* className, const char* method, const char* signature) const;

  JavaVM* vm_;
  std::string package_;
};

// The VM the library was loaded into, or null when JNI_OnLoad has not run.
JavaVM* loadedJavaVM();

}  // namespace host

extern "C" {
// Called by the VM when System.loadLibrary loads the game: remembers the VM
// and installs a bridge to our package for the rest of the process.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

// HostActivity.BannerAdLoaded(String): the ad provider has a banner ready.
// The game only notes it in the debug log. Any thread.
JNIEXPORT void JNICALL Java_com_salonstudio_beauty_HostActivity_BannerAdLoaded(JNIEnv* env, jclass cls,
                                                                               jstring text);
}
