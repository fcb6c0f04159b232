/*
 * Passes both calls through PlatJniHelpers to one Java class and turns the string that comes back
 * into a C buffer that outlives the call.
 */
#include "platform/AnalyticsBridge.h"

#include "platform/PlatJniHelpers.h"
#include "platform/PlatformBridge.h"

namespace {
const char* const kJavaClass = "com/zo/jni/JniHelp";
}

void AnalyticsBridge::addCustomEvent(const std::string& event, const std::string& value) {
    PlatJniHelpers::jniCommonVoidCall("addCustomEvent", kJavaClass, event, value);
}

char* AnalyticsBridge::getOnlineValue(const std::string& key) {
    return PlatformBridge::copyText(PlatJniHelpers::jniCommonStringCall("getOnlineValue", kJavaClass, key));
}
