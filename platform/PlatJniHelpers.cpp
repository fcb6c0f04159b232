/*
 * Runs static Java methods through JNI, with one JavaCall object per call. Its constructor looks
 * up the method and makes the Java strings, ready() tells whether the call may go ahead, and
 * finish() or take() clears a Java exception afterwards. Its destructor then releases the
 * references, so each public function only has to pair a signature with matching arguments.
 */
#include "platform/PlatJniHelpers.h"

#include <initializer_list>
#include <vector>

#include "engine/platform/JniHelper.h"

using tern::JniHelper;
using tern::JniMethodInfo;

namespace {

// One call in progress: the method found, the Java strings made for the arguments, and the clean-up of
// every local reference when it goes out of scope.
class JavaCall {
public:
    // The texts are passed as pointers and read only during construction. Their number and order
    // must match the String parameters in the signature.
    JavaCall(const char* method, const char* className, const char* signature,
             std::initializer_list<const std::string*> texts = {}) {
        if (!JniHelper::getStaticMethodInfo(info_, className, method, signature)) return;
        for (const std::string* text : texts) {
            jstring js = JniHelper::newStringUtf8(info_.env, *text);
            if (!js) {
                failed_ = true;
                return;
            }
            // Stored one by one, so that when a later string cannot be made the destructor still
            // releases the earlier ones.
            args_.push_back(js);
        }
    }
    ~JavaCall() {
        // A null env means that there is nothing to release. Deleting at once matters on threads
        // that do not soon return to Java, where local references would pile up until the table is
        // full.
        if (!info_.env) return;
        for (jstring js : args_) info_.env->DeleteLocalRef(js);
        info_.env->DeleteLocalRef(info_.classID);
    }
    JavaCall(const JavaCall&) = delete;
    JavaCall& operator=(const JavaCall&) = delete;

    // Must be tested before cls(), method() or arg() is used: after a failed string args_ is
    // shorter than the signature needs, and arg() does not check its index.
    bool ready() const { return info_.env && !failed_; }
    JNIEnv* env() const { return info_.env; }
    jclass cls() const { return info_.classID; }
    jmethodID method() const { return info_.methodID; }
    jstring arg(size_t i) const { return args_[i]; }

    // A Java exception thrown by the method must not stay pending in the native code.
    void finish(const char* method) const { JniHelper::clearException(info_.env, method); }

    // Copies a returned Java string and deletes its local reference.
    std::string take(jobject result, const char* method) const {
        // The exception is cleared before the text is read, because most JNI functions may not be
        // called while one is pending. The result of a call that threw is not used.
        if (JniHelper::clearException(info_.env, method)) {
            if (result) info_.env->DeleteLocalRef(result);
            return std::string();
        }
        std::string text = JniHelper::jstringToUtf8(info_.env, static_cast<jstring>(result));
        if (result) info_.env->DeleteLocalRef(result);
        return text;
    }

private:
    JniMethodInfo info_;
    std::vector<jstring> args_;
    // Set when the method was found but an argument string was not made. It is kept apart from a
    // null env because the class reference must still be released then.
    bool failed_ = false;
};

}  // namespace

void PlatJniHelpers::jniCommonVoidCall(const char* method, const char* className) {
    JavaCall call(method, className, "()V");
    if (!call.ready()) return;
    call.env()->CallStaticVoidMethod(call.cls(), call.method());
    call.finish(method);
}

void PlatJniHelpers::jniCommonVoidCall(const char* method, const char* className, int value) {
    JavaCall call(method, className, "(I)V");
    if (!call.ready()) return;
    // The argument passes through a variadic call, so its type must be exactly the one that "I" in
    // the signature stands for.
    call.env()->CallStaticVoidMethod(call.cls(), call.method(), static_cast<jint>(value));
    call.finish(method);
}

void PlatJniHelpers::jniCommonVoidCall(const char* method, const char* className, const std::string& text) {
    JavaCall call(method, className, "(Ljava/lang/String;)V", {&text});
    if (!call.ready()) return;
    call.env()->CallStaticVoidMethod(call.cls(), call.method(), call.arg(0));
    call.finish(method);
}

void PlatJniHelpers::jniCommonVoidCall(const char* method, const char* className, const std::string& first,
                                       const std::string& second) {
    JavaCall call(method, className, "(Ljava/lang/String;Ljava/lang/String;)V", {&first, &second});
    if (!call.ready()) return;
    call.env()->CallStaticVoidMethod(call.cls(), call.method(), call.arg(0), call.arg(1));
    call.finish(method);
}

std::string PlatJniHelpers::jniCommonStringCall(const char* method, const char* className,
                                                const std::string& text) {
    JavaCall call(method, className, "(Ljava/lang/String;)Ljava/lang/String;", {&text});
    if (!call.ready()) return std::string();
    // The Java call is evaluated first, as the argument, so take() sees any exception it threw. An
    // empty result can mean a failed call or a Java text that is really empty; callers cannot tell
    // which.
    return call.take(call.env()->CallStaticObjectMethod(call.cls(), call.method(), call.arg(0)), method);
}

std::string PlatJniHelpers::jniCommonStringCall(const char* method, const char* className) {
    JavaCall call(method, className, "()Ljava/lang/String;");
    if (!call.ready()) return std::string();
    return call.take(call.env()->CallStaticObjectMethod(call.cls(), call.method()), method);
}
