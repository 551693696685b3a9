package com.salonstudio.testing;

/** The calls the test host classes received, in order, for the native test to read back. */
public final class Calls {
    private static final StringBuilder received = new StringBuilder();

    private Calls() {}

    public static synchronized void record(String call) {
        if (received.length() > 0) received.append(' ');
        received.append(call);
    }

    /** The calls since the last take, space-separated; clears them. */
    public static synchronized String take() {
        String calls = received.toString();
        received.setLength(0);
        return calls;
    }

    /** Java threads alive in the caller's group: an attached native thread counts until it detaches. */
    public static int liveThreads() {
        return Thread.currentThread().getThreadGroup().activeCount();
    }
}
