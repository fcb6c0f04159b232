#pragma once
// Analytics events and remotely tuned values through the app's Java part (class "com/zo/jni/JniHelp").

#include <string>

class AnalyticsBridge {
public:
    static void addCustomEvent(const std::string& event, const std::string& value);
    // A newly allocated, zero-terminated copy of the tuned value (never null; empty when the key is
    // unknown or there is no Java part); the caller releases it with free().
    static char* getOnlineValue(const std::string& key);
};
