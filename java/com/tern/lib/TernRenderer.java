package com.tern.lib;

/**
 * The app's renderer calls into the native library once its drawing surface exists, with the surface
 * size in pixels. The library starts the game the first time and ignores later calls (a re-created
 * surface).
 */
public final class TernRenderer {
    private TernRenderer() {}

    /** Tells the native library that the surface of width × height pixels is ready. */
    public static native void nativeInit(int width, int height);
}
