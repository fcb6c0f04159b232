// The native functions the app's Java part calls: when it loads the library, and when the engine's
// renderer has a surface.

#include <jni.h>

#include "app/GameApplication.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/JniHelper.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    tern::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// A re-created surface finds the director with its view already and changes nothing: the application
// exists once per process.
JNIEXPORT void JNICALL Java_com_tern_lib_TernRenderer_nativeInit(JNIEnv* /*env*/, jclass /*clazz*/,
                                                                 jint width, jint height) {
    tern::Director* director = tern::Director::getInstance();
    if (director->getView()) return;
    tern::View::sharedView()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    static GameApplication* application = new GameApplication();
    application->run();
}

}  // extern "C"
