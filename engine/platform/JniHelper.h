#pragma once
// The engine's side of the Java native interface: keeps the virtual machine handed over when the library
// is loaded, attaches the calling thread and finds static methods of the app's Java classes. With no
// virtual machine (the desktop host) every lookup fails quietly, so every Java call becomes a no-op.

#include <jni.h>

#include <string>

namespace tern {

// What a successful lookup yields. `classID` is a local reference that the caller deletes.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    // Called from JNI_OnLoad; null forgets the machine (every lookup then fails).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread on first use (it is detached again when the
    // thread ends). Null without a machine or when attaching fails.
    static JNIEnv* getEnv();

    // Finds a static method by class name ("com/zo/jni/JniHelp"), method name and signature. On failure
    // any Java exception raised by the lookup is cleared, nothing is left to delete and false is returned.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // Clears a pending Java exception, logging it with `what`; true if there was one.
    static bool clearException(JNIEnv* env, const char* what);

    // Text conversions through UTF-16, so that every Unicode character survives (the JVM's own "UTF"
    // functions use a modified encoding that mangles characters outside the basic plane). Invalid UTF-8
    // input becomes U+FFFD. A null jstring gives an empty text; a failed allocation gives null.
    static jstring newStringUtf8(JNIEnv* env, const std::string& text);
    static std::string jstringToUtf8(JNIEnv* env, jstring text);
};

}  // namespace tern
