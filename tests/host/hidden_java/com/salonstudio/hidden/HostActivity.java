package com.salonstudio.hidden;

import com.salonstudio.testing.Calls;

/**
 * A host activity that only its own class loader can see, as an Android app's classes are
 * invisible to the system class loader that threads attached from native code get.
 */
public final class HostActivity {
    private HostActivity() {}

    public static void moreApps() { Calls.record("hidden.moreApps"); }

    /** Bound by the test: runs native code in this class's loader context. */
    public static native void makeBridge();
}
