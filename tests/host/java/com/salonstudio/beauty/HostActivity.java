package com.salonstudio.beauty;

import com.salonstudio.testing.Calls;

/** A host activity that offers every request the game makes and records each one. */
public final class HostActivity {
    /** When set, every request throws after being recorded, like a host whose UI call failed. */
    public static boolean failing = false;

    private HostActivity() {}

    static void serve(String request) {
        Calls.record("beauty." + request);
        if (failing) throw new IllegalStateException(request + " failed");
    }

    public static void showExitDialog() { serve("showExitDialog"); }
    public static void moreApps() { serve("moreApps"); }
    public static void ShowShareDailog() { serve("ShowShareDailog"); }
    public static void SaveImageToAlbum() { serve("SaveImageToAlbum"); }
    public static void showBanner() { serve("showBanner"); }
    public static void hideBanner() { serve("hideBanner"); }

    public static native void BannerAdLoaded(String text);

    /** Plays the ad provider: tells the game a banner is ready. */
    public static void deliverBanner(String text) {
        BannerAdLoaded(text);
        Calls.record("beauty.deliverBanner");
    }
}
