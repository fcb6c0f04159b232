#pragma once
// Calls of static Java methods by method name and class name ("com/zo/jni/JniHelp"). A missing class or
// method, or no Java machine at all, makes a call a no-op; string calls then give an empty text. Every
// local reference a call makes is deleted before it returns.

#include <string>

class PlatJniHelpers {
public:
    // "()V"
    static void jniCommonVoidCall(const char* method, const char* className);
    // "(I)V"
    static void jniCommonVoidCall(const char* method, const char* className, int value);
    // "(Ljava/lang/String;)V"
    static void jniCommonVoidCall(const char* method, const char* className, const std::string& text);
    // "(Ljava/lang/String;Ljava/lang/String;)V"
    static void jniCommonVoidCall(const char* method, const char* className, const std::string& first,
                                  const std::string& second);
    // "(Ljava/lang/String;)Ljava/lang/String;"
    static std::string jniCommonStringCall(const char* method, const char* className,
                                           const std::string& text);
    // "()Ljava/lang/String;"
    static std::string jniCommonStringCall(const char* method, const char* className);
};
