/*
 * Starts one Java VM inside the test process before the first test, shuts it down after the last,
 * and wraps the JNI calls the tests need. A googletest environment fills g_vm and g_env in SetUp.
 * The helpers use g_env unchecked, so they work only between SetUp and TearDown, and on the thread
 * that started the VM. What the VM prints takes another path: the hook appends it to g_output
 * until a test takes it. Failed setup or lookup aborts the process.
 */
#include "tests/host/java_vm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "host/jni/jni_host_bridge.h"

namespace hosttest {
namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

// The VM may print from threads of its own while a test takes the text.
std::mutex g_outputMutex;
std::string g_output;

// The VM's printing hook: keeps a copy of every message and still shows it.
jint JNICALL capturePrint(FILE* stream, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char text[2048];
  std::vsnprintf(text, sizeof text, format, copy);
  va_end(copy);
  {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    g_output += text;
  }
  return std::fputs(text, stream) < 0 ? -1 : 0;
}

[[noreturn]] void fatal(const char* what) {
  std::fprintf(stderr, "host tests: %s\n", what);
  std::abort();
}

class JavaVmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The first option points into this string, so it must live until the VM has started.
    std::string classPath = std::string("-Djava.class.path=") + SALON_HOST_TEST_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&capturePrint)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // With JNI_FALSE, an option the VM does not know makes the start fail instead of being dropped
    // unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args) != JNI_OK) fatal("cannot start the Java VM");

    // An embedding process has no System.loadLibrary to bind the native
    // method by its exported name, so bind that same function explicitly.
    JNINativeMethod native{const_cast<char*>("BannerAdLoaded"), const_cast<char*>("(Ljava/lang/String;)V"),
                           reinterpret_cast<void*>(&Java_com_salonstudio_beauty_HostActivity_BannerAdLoaded)};
    if (g_env->RegisterNatives(findClass("com/salonstudio/beauty/HostActivity"), &native, 1) != JNI_OK)
      fatal("cannot register BannerAdLoaded");
  }

  void TearDown() override {
    // This waits for other non-daemon Java threads to end, so a test that leaves one running hangs
    // here.
    g_vm->DestroyJavaVM();
    g_vm = nullptr;
    g_env = nullptr;
  }
};

// The variable exists for its initialiser, which registers the environment during static
// initialisation. Googletest takes ownership of the object, so nothing here deletes it.
const auto* const g_registered = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

}  // namespace

JavaVM* vm() { return g_vm; }
JNIEnv* env() { return g_env; }

std::string takeVmOutput() {
  std::lock_guard<std::mutex> lock(g_outputMutex);
  // Taking and emptying happen under one lock, so no message is lost or returned twice.
  return std::exchange(g_output, {});
}

// Returns a local reference, which the caller releases with DeleteLocalRef.
jclass findClass(const char* name) {
  jclass cls = g_env->FindClass(name);
  if (cls == nullptr) fatal(name);
  return cls;
}

std::string takeHostCalls() {
  jclass calls = findClass("com/salonstudio/testing/Calls");
  jmethodID take = g_env->GetStaticMethodID(calls, "take", "()Ljava/lang/String;");
  auto text = static_cast<jstring>(g_env->CallStaticObjectMethod(calls, take));
  if (g_env->ExceptionCheck()) fatal("Calls.take threw");
  const char* chars = g_env->GetStringUTFChars(text, nullptr);
  // Copies the characters, because the pointer is invalid once released.
  std::string result = chars;
  g_env->ReleaseStringUTFChars(text, chars);
  g_env->DeleteLocalRef(text);
  g_env->DeleteLocalRef(calls);
  return result;
}

int liveJavaThreads() {
  jclass calls = findClass("com/salonstudio/testing/Calls");
  jint count = g_env->CallStaticIntMethod(calls, g_env->GetStaticMethodID(calls, "liveThreads", "()I"));
  if (g_env->ExceptionCheck()) fatal("Calls.liveThreads threw");
  g_env->DeleteLocalRef(calls);
  return count;
}

void setStaticBoolean(const char* className, const char* field, bool value) {
  jclass cls = findClass(className);
  jfieldID id = g_env->GetStaticFieldID(cls, field, "Z");
  // The lookup matches the type too: a field of this name that is not a static boolean also ends
  // here.
  if (id == nullptr) fatal(field);
  g_env->SetStaticBooleanField(cls, id, value ? JNI_TRUE : JNI_FALSE);
  g_env->DeleteLocalRef(cls);
}

}  // namespace hosttest
