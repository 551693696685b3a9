package com.salonstudio.testing;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

/** Loads classes from a folder that is not on the class path, through a loader of their own. */
public final class HiddenHost {
    private HiddenHost() {}

    public static Class<?> load(String folder, String className) throws Exception {
        URLClassLoader loader = new URLClassLoader(new URL[] {new File(folder).toURI().toURL()});
        return Class.forName(className, true, loader);
    }
}
