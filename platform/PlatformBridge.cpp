/*
 * Forwards calls by method name to static methods of one Java class and returns its texts as
 * malloc'd copies the caller must free; only buildVersion stays out of Java.
 */
#include "platform/PlatformBridge.h"

#include <cstdlib>
#include <cstring>

#include "platform/PlatJniHelpers.h"

namespace {
const char* const kJavaClass = "com/zo/jni/JniHelp";
}

char* PlatformBridge::copyText(const std::string& text) {
    // The extra byte holds the terminator, so even an empty text gives a block to free.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

char* PlatformBridge::getVersionName() {
    std::string name = PlatJniHelpers::jniCommonStringCall("getVersionName", kJavaClass);
    // Without the app's Java part (the desktop and headless runner) the build's own version stands in.
    return copyText(name.empty() ? std::string(buildVersion()) : name);
}

const char* PlatformBridge::buildVersion() {
    // Handed out uncopied, so unlike the getters' results it must not be freed.
    return RUNNER_VERSION;
}

char* PlatformBridge::getChannelId() {
    return copyText(PlatJniHelpers::jniCommonStringCall("getChannelId", kJavaClass));
}

void PlatformBridge::showToast(const std::string& text) {
    PlatJniHelpers::jniCommonVoidCall("showToast", kJavaClass, text);
}

void PlatformBridge::showExitDialog() {
    PlatJniHelpers::jniCommonVoidCall("showExitDialog", kJavaClass);
}

void PlatformBridge::vibrate(int milliseconds) {
    PlatJniHelpers::jniCommonVoidCall("Vibrate", kJavaClass, milliseconds);
}
