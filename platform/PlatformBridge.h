#pragma once
// Platform facts and user feedback from the app's Java part (class "com/zo/jni/JniHelp"). Without the
// Java part the texts are empty and the feedback calls do nothing.

#include <string>

class PlatformBridge {
public:
    // Newly allocated, zero-terminated copies (never null; empty without the Java part); the caller
    // releases them with free().
    static char* getVersionName();
    static char* getChannelId();

    static void showToast(const std::string& text);
    static void showExitDialog();
    static void vibrate(int milliseconds);

    // The zero-terminated copy handed out by the getters above.
    static char* copyText(const std::string& text);
};
