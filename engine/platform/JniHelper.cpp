/*
 * Gives native code a Java environment for the calling thread, looks up static Java methods and
 * converts text between UTF-8 and Java strings. Lookups depend on the machine stored by setJavaVM:
 * getStaticMethodInfo asks getEnv for the environment, which attaches the thread if needed. Java
 * exceptions go through clearException, so that none stays pending after a failed step. The
 * conversions decode to code points and re-encode them, replacing what is malformed.
 */
#include "engine/platform/JniHelper.h"

#include <atomic>
#include <vector>

#include "engine/base/Log.h"

namespace tern {

namespace {

// Atomic because getEnv may read it on one thread while another stores it.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that this helper attached, when the thread ends; the JVM keeps a Java thread object
// for every attached thread and would otherwise leak it.
struct ThreadAttachment {
    // Stays null unless getEnv attached this thread itself, so threads that were already attached
    // are not detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `i`, advancing `i`; malformed, overlong or surrogate sequences give U+FFFD.
char32_t decodeUtf8(const std::string& s, size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        // Each branch sets the number of continuation bytes, the payload bits of the lead byte and
        // the smallest code point that needs this length. E2 82 AC starts with cp = 2 and ends as
        // 0x20AC.
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it starts the next sequence: E2 41 gives U+FFFD
        // and then "A".
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void appendUtf16(std::vector<jchar>& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<jchar>(cp));
        return;
    }
    // For example U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and gives the pair D83D
    // DE00.
    cp -= 0x10000;
    out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm;
}

JNIEnv* JniHelper::getEnv() {
    // One load into a local, so the null check and the calls below use the same pointer.
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) {
        log(LogLevel::Error, "JniHelper: cannot get the Java environment (%d)", static_cast<int>(state));
        return nullptr;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        log(LogLevel::Error, "JniHelper: cannot attach the thread to the Java machine");
        return nullptr;
    }
    // Set only after a successful attach; it makes the thread's exit detach it. Later calls on
    // this thread get JNI_OK above.
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool JniHelper::clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    // Most JNI calls are not allowed while an exception is pending, so it must be cleared before
    // the caller goes on.
    env->ExceptionClear();
    log(LogLevel::Warning, "JniHelper: Java exception in %s (cleared)", what);
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    info = JniMethodInfo{};
    if (!className || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(className);
    // clearException has to come first: with !cls in front, a null class would skip it and leave
    // the exception pending. The method check below keeps the same order.
    const bool classFailed = clearException(env, className) || !cls;
    if (classFailed) {
        log(LogLevel::Warning, "JniHelper: class %s not found", className);
        if (cls) env->DeleteLocalRef(cls);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    const bool methodFailed = clearException(env, methodName) || !method;
    if (methodFailed) {
        log(LogLevel::Warning, "JniHelper: static method %s.%s%s not found", className, methodName,
            signature);
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

jstring JniHelper::newStringUtf8(JNIEnv* env, const std::string& text) {
    std::vector<jchar> units;
    // Enough for the worst case, since no sequence yields more units than it has bytes.
    units.reserve(text.size());
    for (size_t i = 0; i < text.size();) appendUtf16(units, decodeUtf8(text, i));
    static const jchar kNoUnits = 0;  // the JVM's checks reject a null buffer even for an empty text
    jstring result =
        env->NewString(units.empty() ? &kNoUnits : units.data(), static_cast<jsize>(units.size()));
    if (clearException(env, "NewString")) return nullptr;
    return result;
}

std::string JniHelper::jstringToUtf8(JNIEnv* env, jstring text) {
    std::string out;
    if (!text) return out;
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) {
        clearException(env, "GetStringChars");
        return out;
    }
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t cp = units[i];
        const bool high = cp >= 0xD800 && cp <= 0xDBFF;
        const bool low = cp >= 0xDC00 && cp <= 0xDFFF;
        // A valid pair is joined and its second unit skipped: D83D DE00 becomes 0x1F600. A lone
        // half becomes U+FFFD, because UTF-8 may not encode surrogates.
        if (high && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (high || low) {
            cp = kReplacement;
        }
        appendUtf8(out, cp);
    }
    env->ReleaseStringChars(text, units);
    return out;
}

}  // namespace tern
