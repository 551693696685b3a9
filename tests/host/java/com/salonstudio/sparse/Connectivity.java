package com.salonstudio.sparse;

import com.salonstudio.testing.Calls;

/** Answers with a network type instead of a yes/no, so the game's query does not match it. */
public final class Connectivity {
    public static int isConnectedToInternet() {
        Calls.record("sparse.isConnectedToInternet");
        return 1;
    }
}
