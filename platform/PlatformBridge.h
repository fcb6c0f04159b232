#pragma once
// Platform facts and user feedback from the app's Java part (class "com/zo/jni/JniHelp"). Without the
// Java part the version is the build's own, the other texts are empty and the feedback calls do nothing.

#include <string>

class PlatformBridge {
public:
    // Newly allocated, zero-terminated copies (never null; empty without the Java part, except the
    // version, which is then the build's); the caller releases them with free().
    static char* getVersionName();
    static char* getChannelId();

    static void showToast(const std::string& text);
    static void showExitDialog();
    static void vibrate(int milliseconds);

    // The zero-terminated copy handed out by the getters above.
    static char* copyText(const std::string& text);
    // The version this build was made as ("1.0.0").
    static const char* buildVersion();
};
