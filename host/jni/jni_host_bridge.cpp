#include "host/jni/jni_host_bridge.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace host {
namespace {

// Android's jni.h takes JNIEnv** where the desktop one takes void**; this
// converts to whichever the header asks for.
struct EnvOut {
  JNIEnv* env = nullptr;
  operator JNIEnv**() { return &env; }
  operator void**() { return reinterpret_cast<void**>(&env); }
};

// Detaches a thread that we attached, when the thread ends: a thread that
// exits while attached keeps its Java thread object alive for good.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm != nullptr) vm->DetachCurrentThread();
  }
};

JNIEnv* threadEnv(JavaVM* vm) {
  EnvOut out;
  jint status = vm->GetEnv(out, kJniVersion);
  if (status == JNI_OK) return out.env;
  if (status != JNI_EDETACHED || vm->AttachCurrentThread(out, nullptr) != JNI_OK) return nullptr;
  thread_local AttachedThread attached;
  attached.vm = vm;
  return out.env;
}

// Clears the exception a failed lookup or a throwing host method left, so the
// next JNI call on this thread is legal. True when there was one.
bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

}  // namespace

struct JniHostBridge::Lookup {
  JNIEnv* env;
  jclass cls;  // global reference, owned by the bridge
  jmethodID method;
};

JniHostBridge::JniHostBridge(JavaVM* vm, std::string packagePath) : vm_(vm) {
  std::replace(packagePath.begin(), packagePath.end(), '.', '/');
  if (!packagePath.empty() && packagePath.back() != '/') packagePath += '/';
  JNIEnv* env = vm_ != nullptr ? threadEnv(vm_) : nullptr;
  if (env == nullptr) return;
  for (const char* name : kHostClasses) {
    jclass local = env->FindClass((packagePath + name).c_str());
    if (local == nullptr) {
      clearException(env);
      continue;
    }
    classes_.push_back({name, static_cast<jclass>(env->NewGlobalRef(local))});
    env->DeleteLocalRef(local);
  }
}

JniHostBridge::~JniHostBridge() { release(); }

JniHostBridge::JniHostBridge(JniHostBridge&& other) noexcept
    : vm_(other.vm_), classes_(std::exchange(other.classes_, {})) {}

JniHostBridge& JniHostBridge::operator=(JniHostBridge&& other) noexcept {
  if (this != &other) {
    release();
    vm_ = other.vm_;
    classes_ = std::exchange(other.classes_, {});
  }
  return *this;
}

void JniHostBridge::release() {
  if (classes_.empty()) return;
  if (JNIEnv* env = threadEnv(vm_)) {
    for (HostClass& c : classes_) env->DeleteGlobalRef(c.global);
  }
  classes_.clear();
}

std::optional<JniHostBridge::Lookup> JniHostBridge::lookup(const char* className, const char* method,
                                                           const char* signature) const {
  auto known = std::find_if(classes_.begin(), classes_.end(), [&](const HostClass& c) { return c.name == className; });
  if (known == classes_.end()) return std::nullopt;
  JNIEnv* env = threadEnv(vm_);
  if (env == nullptr) return std::nullopt;
  jmethodID id = env->GetStaticMethodID(known->global, method, signature);
  if (id == nullptr) {
    clearException(env);
    return std::nullopt;
  }
  return Lookup{env, known->global, id};
}

bool JniHostBridge::callStaticVoid(const char* className, const char* method, const char* signature) {
  std::optional<Lookup> found = lookup(className, method, signature);
  if (!found) return false;
  found->env->CallStaticVoidMethod(found->cls, found->method);
  if (clearException(found->env)) engine::logLine("host", "%s.%s threw; ignored", className, method);
  return true;
}

std::optional<bool> JniHostBridge::callStaticBoolean(const char* className, const char* method, const char* signature) {
  std::optional<Lookup> found = lookup(className, method, signature);
  if (!found) return std::nullopt;
  bool result = found->env->CallStaticBooleanMethod(found->cls, found->method) == JNI_TRUE;
  // The value returned alongside an exception means nothing; a host that
  // failed to answer counts as a "no".
  if (clearException(found->env)) {
    engine::logLine("host", "%s.%s threw; taken as false", className, method);
    result = false;
  }
  return result;
}

}  // namespace host

extern "C" JNIEXPORT void JNICALL Java_com_salonstudio_beauty_HostActivity_BannerAdLoaded(JNIEnv* env, jclass,
                                                                                          jstring text) {
  engine::logLine("host", "Banner Ad Loaded");
  if (text == nullptr) return;
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (chars != nullptr) env->ReleaseStringUTFChars(text, chars);
}
