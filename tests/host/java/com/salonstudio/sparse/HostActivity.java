package com.salonstudio.sparse;

import com.salonstudio.testing.Calls;

/**
 * An older host: only the exit dialog matches; the other requests are absent or
 * exist with a shape the game must not call (instance method, other signature).
 */
public final class HostActivity {
    public static void showExitDialog() { Calls.record("sparse.showExitDialog"); }

    public void moreApps() { Calls.record("sparse.moreApps"); }

    public static void ShowShareDailog(String file) { Calls.record("sparse.ShowShareDailog"); }

    public static int showBanner() {
        Calls.record("sparse.showBanner");
        return 1;
    }
}
