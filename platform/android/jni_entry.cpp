#include "platform/android/jni_entry.h"

#include "host/jni/jni_host_bridge.h"

namespace platform {
namespace {
JavaVM* g_loadedVm = nullptr;
}  // namespace

JavaVM* loadedJavaVM() { return g_loadedVm; }

}  // namespace platform

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  platform::g_loadedVm = vm;
  // Made here, where the loader of the class that loaded us is in effect, so
  // it finds the host classes; lives as long as the process, like the VM.
  static auto* bridge = new host::JniHostBridge(vm, host::kHostPackage);
  host::setHostBridge(bridge);
  return host::kJniVersion;
}
