package com.salonstudio.beauty;

import com.salonstudio.testing.Calls;

public final class Connectivity {
    public static boolean online = false;

    private Connectivity() {}

    public static boolean isConnectedToInternet() {
        HostActivity.serve("isConnectedToInternet");
        return online;
    }
}
