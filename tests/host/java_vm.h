// The Java VM the host tests run against: started once per test process with
// our compiled test classes on its class path and JNI checking switched on.
// Everything the VM prints (its JNI misuse warnings included) is captured so
// tests can insist on silence. Main thread, unless a test says otherwise.
#pragma once

#include <jni.h>

#include <string>

namespace hosttest {

JavaVM* vm();
// The main thread's environment.
JNIEnv* env();

// What the VM printed since the last call.
std::string takeVmOutput();

// The calls our test host classes received since the last call,
// space-separated ("beauty.moreApps beauty.showBanner").
std::string takeHostCalls();

// Java threads in the main thread group.
int liveJavaThreads();

// A class of our test classes; aborts the test run when it is missing.
jclass findClass(const char* name);
void setStaticBoolean(const char* className, const char* field, bool value);

}  // namespace hosttest
