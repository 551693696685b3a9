// Android's entry point into the game: the VM calls JNI_OnLoad when the
// activity's System.loadLibrary loads us. It installs the JNI host bridge
// (host/jni/) for the rest of the process; the activity then drives the
// game through its own native methods.
#pragma once

#include <jni.h>

namespace platform {

// The VM the library was loaded into, or null when JNI_OnLoad has not run.
JavaVM* loadedJavaVM();

}  // namespace platform

extern "C" {
// Called by the VM when System.loadLibrary loads the game: remembers the VM
// and installs a bridge to our package for the rest of the process.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
}
