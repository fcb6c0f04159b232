// The Java bridge against a real JVM running the app's desktop Java part and a probe class.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"
#include "platform/AnalyticsBridge.h"
#include "platform/PlatJniHelpers.h"
#include "platform/PlatformBridge.h"
#include "tests/support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
// Clang answers through __has_feature, which is tested in a nested #if because a compiler without
// it could not parse the call in the same condition.
#define RUNNER_NO_JVM 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNNER_NO_JVM 1
#endif
#endif

using tern::JniHelper;

namespace {

// JNI class lookup takes names with slashes, not dots.
const char* const kProbe = "com/zo/probe/JniProbe";
const char* const kJniHelp = "com/zo/jni/JniHelp";

// The bridge hands out C strings that the caller owns and must release with free, so the default
// deleter, which uses delete, would not match.
struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
using OwnedText = std::unique_ptr<char, FreeText>;

// The JVM of the process writes its analytics log here for as long as the process runs.
const testsupport::TempDir& analyticsDir() {
    static const testsupport::TempDir dir;
    return dir;
}

#ifndef RUNNER_NO_JVM
// One JVM for the whole process (a process can start only one). -Xcheck:jni makes the JVM report
// misuse of the native interface, local references beyond the declared capacity included.
JavaVM* sharedJvm() {
    // The lambda runs once per process. A failed start is remembered as null, so later tests fail
    // their assertion in SetUp without a second attempt.
    static JavaVM* vm = [] {
        // The runner.online entries are the tuned values that the tests read back. The suffix _7
        // matches the channel id set just above them, so abc_7 is the value of "abc" for this
        // channel.
        std::vector<std::string> texts = {
            std::string("-Djava.class.path=") + RUNNER_JAVA_CLASSES + ":" + RUNNER_JAVA_PROBE_CLASSES,
            "-Xcheck:jni",
            "-Xmx64m",
            "-Drunner.analyticsDir=" + analyticsDir().path(),
            "-Drunner.versionName=2.4.1",
            "-Drunner.channelId=7",
            "-Drunner.online.abc_7=12",
            "-Drunner.online.abc=3",
            "-Drunner.online.shared=5",
            "-Drunner.online.neg_7=-4",
            "-Drunner.online.neg=0",
            "-Drunner.online.junk_7=soon",
            "-Drunner.online.lead_7=15 seconds",
        };
        std::vector<JavaVMOption> options(texts.size());
        // The options only point into the strings, so texts must stay alive and unchanged until
        // JNI_CreateJavaVM has returned.
        for (size_t i = 0; i < texts.size(); ++i) options[i].optionString = texts[i].data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        // An option the JVM does not know makes the start fail instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // The cast on the null return gives both returns of the lambda the same type, which
        // deduction requires.
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return (JavaVM*)nullptr;
        return created;
    }();
    return vm;
}
#endif

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef RUNNER_NO_JVM
        GTEST_SKIP() << "the JVM does not run under AddressSanitizer";
#else
        JavaVM* vm = sharedJvm();
        ASSERT_NE(vm, nullptr) << "the JVM did not start";
        // Set again for each test because TearDown clears it, so the JVM itself lives on while the
        // helper forgets it between tests.
        JniHelper::setJavaVM(vm);
        env_ = JniHelper::getEnv();
        ASSERT_NE(env_, nullptr);
#endif
    }
    void TearDown() override {
        JniHelper::setJavaVM(nullptr);
    }

    // Reads the probe's record through the string helper itself, so these checks also depend on
    // that helper returning text correctly.
    std::string lastCall() {
        return PlatJniHelpers::jniCommonStringCall("lastCall", kProbe);
    }

    // Calls a static probe method directly, bypassing the helpers under test.
    jint probeInt(const char* method, const char* signature, jstring arg = nullptr) {
        // The signature must agree with arg: "()I" when it is null, "(Ljava/lang/String;)I" when a
        // string is passed. The lookups are not checked, so the method has to exist in the probe.
        jclass cls = env_->FindClass(kProbe);
        jmethodID id = env_->GetStaticMethodID(cls, method, signature);
        const jint result =
            arg ? env_->CallStaticIntMethod(cls, id, arg) : env_->CallStaticIntMethod(cls, id);
        EXPECT_FALSE(env_->ExceptionCheck());
        // Native code that was not called from Java has no frame that ends and frees local
        // references, so they would pile up on this thread.
        env_->DeleteLocalRef(cls);
        return result;
    }
    void probeVoid(const char* method) {
        jclass cls = env_->FindClass(kProbe);
        env_->CallStaticVoidMethod(cls, env_->GetStaticMethodID(cls, method, "()V"));
        EXPECT_FALSE(env_->ExceptionCheck());
        env_->DeleteLocalRef(cls);
    }

    // Belongs to the thread that ran SetUp; a JNIEnv must not be used from another thread.
    JNIEnv* env_ = nullptr;
};

// The argument types select the Java signature: none, an int, one string or two strings. The probe
// answers lastCall with the method's name and what it received, such as "takeTwo:dead_pos|10-20",
// so a wrong signature, a lost argument or a swapped pair shows up.
TEST_F(JniBridgeTest, EachHelperCallsItsSignatureWithItsArguments) {
    PlatJniHelpers::jniCommonVoidCall("noArgs", kProbe);
    EXPECT_EQ(lastCall(), "noArgs");
    PlatJniHelpers::jniCommonVoidCall("takeInt", kProbe, -42);
    EXPECT_EQ(lastCall(), "takeInt:-42");
    PlatJniHelpers::jniCommonVoidCall("takeText", kProbe, std::string("hello"));
    EXPECT_EQ(lastCall(), "takeText:hello");
    PlatJniHelpers::jniCommonVoidCall("takeTwo", kProbe, "dead_pos", "10-20");
    EXPECT_EQ(lastCall(), "takeTwo:dead_pos|10-20");
    EXPECT_EQ(PlatJniHelpers::jniCommonStringCall("echo", kProbe, "value"), "value");
    EXPECT_EQ(lastCall(), "echo:value");
    EXPECT_EQ(PlatJniHelpers::jniCommonStringCall("plain", kProbe), "plain");
    EXPECT_EQ(PlatJniHelpers::jniCommonStringCall("nothing", kProbe), "") << "a null Java string is empty";
}

TEST_F(JniBridgeTest, MissingClassOrMethodIsANoOpWithEmptyResults) {
    struct Case {
        const char* className;
        const char* method;
    };
    const Case cases[] = {
        {"com/zo/probe/NoSuchClass", "noArgs"},
        {kProbe, "noSuchMethod"},
        {kProbe, "takeInt"},  // exists, but with another signature than the call asks for below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.method);
        PlatJniHelpers::jniCommonVoidCall("noArgs", kProbe);  // a known last call to compare with
        PlatJniHelpers::jniCommonVoidCall(c.method, c.className, std::string("x"));
        PlatJniHelpers::jniCommonVoidCall(c.method, c.className, "x", "y");
        EXPECT_EQ(PlatJniHelpers::jniCommonStringCall(c.method, c.className, "x"), "");
        EXPECT_EQ(PlatJniHelpers::jniCommonStringCall(c.method, c.className), "");
        // A failed class or method lookup raises a Java error in the JVM. Left pending, it would
        // make the next ordinary JNI call illegal.
        EXPECT_FALSE(env_->ExceptionCheck()) << "the failed lookup left a Java exception pending";
        // The record still shows the call made at the start of the round, which proves that none
        // of the four attempts ran a probe method.
        EXPECT_EQ(lastCall(), "noArgs");
    }
}

TEST_F(JniBridgeTest, JavaExceptionsThrownByTheMethodAreClearedAndGiveEmptyResults) {
    PlatJniHelpers::jniCommonVoidCall("fail", kProbe);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(PlatJniHelpers::jniCommonStringCall("failText", kProbe, "x"), "");
    EXPECT_FALSE(env_->ExceptionCheck());
    // The probe recorded failText, so the empty result above came from the exception and not from
    // a failed lookup.
    EXPECT_EQ(lastCall(), "failText") << "the JVM must stay usable after the exception";
}

// The last check feeds in malformed bytes. The lone ff becomes one replacement character, and the
// cut-off three-byte sequence e4 b8 becomes one as well, not two. Its literals are split because
// "\xffb" would be read as a single, longer hex escape.
TEST_F(JniBridgeTest, Utf8TextsSurviveTheRoundTrip) {
    struct Case {
        std::string text;
        // For the coin text this is 5 for "coin ", 2 for the first surrogate pair, 5 for " and "
        // and 2 for the second pair, 14 in all.
        jint javaUnits;  // UTF-16 code units the Java side sees
    };
    const Case cases[] = {
        {"", 0},
        {"plain ascii", 11},
        {"Grüße, café", 11},
        {"\xe4\xb8\x96\xe7\x95\x8c", 2},                     // two CJK characters
        {"coin \xf0\x9f\xaa\x99 and \xf0\x9f\x98\x80", 14},  // outside the basic plane: surrogate pairs
        {std::string("nul\0inside", 10), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlatJniHelpers::jniCommonStringCall("echo", kProbe, c.text), c.text);
        // The echo alone would still pass if both conversions were wrong in matching ways, so the
        // string is also built directly and its length counted on the Java side. The text with the
        // embedded NUL counts 3 + 1 + 6 = 10 units.
        jstring js = JniHelper::newStringUtf8(env_, c.text);
        EXPECT_EQ(probeInt("codeUnits", "(Ljava/lang/String;)I", js), c.javaUnits);
        env_->DeleteLocalRef(js);
    }
    // Malformed input is replaced, never passed on half-decoded.
    EXPECT_EQ(PlatJniHelpers::jniCommonStringCall("echo", kProbe,
                                                  "a\xff"
                                                  "b\xe4\xb8"),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd");
}

TEST_F(JniBridgeTest, RepeatedCallsLeaveNoLocalReferencesBehind) {
    // Control: strings held by local references that were not deleted survive garbage collection, so
    // the probe's count does see a leak.
    ASSERT_EQ(env_->PushLocalFrame(64), 0);
    // The control calls JNI directly instead of through the helpers, which are expected to delete
    // their references. The frame of 64 leaves room for the 20 strings and the class.
    probeVoid("startTracking");
    jclass cls = env_->FindClass(kProbe);
    jmethodID takeText = env_->GetStaticMethodID(cls, "takeText", "(Ljava/lang/String;)V");
    for (int i = 0; i < 20; ++i) {
        env_->CallStaticVoidMethod(cls, takeText, env_->NewStringUTF("leaked"));
        ASSERT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_EQ(probeInt("stopTrackingAndCountLive", "()I"), 20);
    // Frees the 20 strings and the class reference together, so the second round starts without
    // them.
    env_->PopLocalFrame(nullptr);

    probeVoid("startTracking");
    const std::string big(256, 'x');
    const tern::LogLevel level = tern::logLevel();
    tern::setLogLevel(tern::LogLevel::Error);  // the missing method's warning would repeat 10,000 times
    ::testing::internal::CaptureStdout();
    // One round covers string arguments, string results and a failed lookup. A single reference
    // leaked per round would add up to 10,000, far beyond any declared capacity.
    for (int i = 0; i < 10000; ++i) {
        PlatJniHelpers::jniCommonVoidCall("noArgs", kProbe);
        PlatJniHelpers::jniCommonVoidCall("takeInt", kProbe, i);
        PlatJniHelpers::jniCommonVoidCall("takeText", kProbe, big);
        PlatJniHelpers::jniCommonVoidCall("takeTwo", kProbe, big, big);
        PlatJniHelpers::jniCommonStringCall("echo", kProbe, big);
        PlatJniHelpers::jniCommonStringCall("plain", kProbe);
        PlatJniHelpers::jniCommonVoidCall("noSuchMethod", kProbe);
    }
    // -Xcheck:jni prints its complaints to standard output, so the loop's output is kept and
    // searched for them. The failure message shows at most the first 2,000 characters.
    const std::string jvmOutput = ::testing::internal::GetCapturedStdout();
    tern::setLogLevel(level);
    EXPECT_EQ(probeInt("stopTrackingAndCountLive", "()I"), 0)
        << "Java strings still referenced from native code";
    EXPECT_EQ(jvmOutput.find("WARNING"), std::string::npos) << jvmOutput.substr(0, 2000);
}

TEST_F(JniBridgeTest, PlatformFactsAreFreshCopiesOfTheJavaTexts) {
    // The expected texts are the versionName and channelId options given to the JVM at its start.
    OwnedText version(PlatformBridge::getVersionName());
    OwnedText channel(PlatformBridge::getChannelId());
    ASSERT_TRUE(version && channel);
    EXPECT_STREQ(version.get(), "2.4.1");
    EXPECT_STREQ(channel.get(), "7");
    OwnedText again(PlatformBridge::getVersionName());
    // The first copy is still held here, so the allocator cannot have reused its address and
    // different pointers do mean separate copies.
    EXPECT_NE(again.get(), version.get()) << "each call hands out its own copy";
}

TEST_F(JniBridgeTest, FeedbackReachesTheJavaPart) {
    ::testing::internal::CaptureStdout();
    PlatformBridge::showToast("Purchase complete ✓");
    PlatformBridge::showExitDialog();
    PlatformBridge::vibrate(30);
    // The capture redirects the process's standard output itself, not just the C++ streams, so it
    // includes what the Java side prints.
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[toast] Purchase complete ✓"), std::string::npos) << out;
    EXPECT_NE(out.find("[exit dialog]"), std::string::npos) << out;
    EXPECT_NE(out.find("[vibrate] 30 ms"), std::string::npos) << out;
}

TEST_F(JniBridgeTest, AnalyticsEventsAreRecordedInOrder) {
    const std::string file = analyticsDir().file("analytics.log");
    // The log is shared by the whole process, so lines from earlier events are removed before the
    // exact comparison.
    std::remove(file.c_str());
    AnalyticsBridge::addCustomEvent("buy_good", "itemid_good_revive_1");
    AnalyticsBridge::addCustomEvent("dead_mode", "thorn");
    AnalyticsBridge::addCustomEvent("dead_pos", "100-200");
    // The file is read straight after the calls, so each event must have been written out by the
    // time addCustomEvent returns.
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "buy_good\titemid_good_revive_1\ndead_mode\tthorn\ndead_pos\t100-200\n");
}

// With channel id 7, "neg" is looked up as neg_7, which is -4, then as neg, which is 0; neither is
// above 0, so the default 9 is returned. "lead" finds "15 seconds" under lead_7 and yields 15.
TEST_F(JniBridgeTest, TunedValuesPreferTheChannelThenTheBareKeyThenTheDefault) {
    struct Case {
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {"abc", 12},     // abc_7 wins over abc
        {"shared", 5},   // no per-channel value
        {"neg", 9},      // neither value is above 0: the default
        {"junk", 9},     // not a number
        {"lead", 15},    // leading integer of the text
        {"missing", 9},  // unknown everywhere
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtils::getOnlineValue(c.key, 9), c.expected) << c.key;
    }
    // The raw call takes the full key, suffix included, and returns the text unparsed.
    OwnedText raw(AnalyticsBridge::getOnlineValue("abc_7"));
    EXPECT_STREQ(raw.get(), "12");
}

TEST_F(JniBridgeTest, OtherThreadsAreAttachedOnDemand) {
    std::string channel;
    std::thread worker([&] {
        // This thread has not used the JVM before, so the bridge has to attach it before it can
        // call Java.
        OwnedText text(PlatformBridge::getChannelId());
        channel = text ? text.get() : "";
    });
    worker.join();
    EXPECT_EQ(channel, "7");
    JavaVM* vm = JniHelper::getJavaVM();
    // Starts as JNI_OK so that the final check cannot pass unless the thread really stored its
    // result.
    jint state = JNI_OK;
    std::thread probe([&] {
        void* env = nullptr;
        // Asks the JVM directly, past the helper that attaches. The detached answer is the control
        // for the worker above: a new thread gets no JNI environment by itself.
        state = vm->GetEnv(&env, JNI_VERSION_1_4);
    });
    probe.join();
    EXPECT_EQ(state, JNI_EDETACHED) << "a fresh thread starts detached";
}

// Needs no JVM, so it also runs in the sanitizer build.
// Without the Java part every call does nothing and every text is empty, except the version: the build's
// own stands in, so the start scene never shows a version without a number.
TEST(JniBridgeWithoutJvm, EveryCallIsANoOpWithEmptyResultsButTheBuildsVersion) {
    // Cleared explicitly so that the result does not depend on which tests ran before in this
    // process.
    JniHelper::setJavaVM(nullptr);
    tern::JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kJniHelp, "getVersionName", "()Ljava/lang/String;"));
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    OwnedText version(PlatformBridge::getVersionName());
    OwnedText channel(PlatformBridge::getChannelId());
    OwnedText tuned(AnalyticsBridge::getOnlineValue("abc"));
    // This tests the pointers, not the contents: an empty text passes and a null one stops the
    // test before the string comparisons read it.
    ASSERT_TRUE(version && channel && tuned) << "copies are never null";
    EXPECT_STREQ(version.get(), PlatformBridge::buildVersion());
    EXPECT_STRNE(version.get(), "");
    EXPECT_STREQ(channel.get(), "");
    EXPECT_STREQ(tuned.get(), "");
    PlatformBridge::showToast("x");
    PlatformBridge::showExitDialog();
    PlatformBridge::vibrate(5);
    AnalyticsBridge::addCustomEvent("dead_mode", "fall");
    EXPECT_EQ(PlatJniHelpers::jniCommonStringCall("echo", kProbe, "x"), "");
    // With no tuned text to parse, the caller's default of 4 comes back.
    EXPECT_EQ(GameUtils::getOnlineValue("abc", 4), 4);
}

}  // namespace
