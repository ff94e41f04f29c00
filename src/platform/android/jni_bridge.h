#pragma once

#include <memory>

#include <jni.h>

#include "platform/android/java_bridge.h"

namespace Tavimor::Android {

/// The bridge over a real JVM, for the app to provide to the current runtime. Make it on a thread that sees the app's
/// classes (the one that runs `JNI_OnLoad`, or any that Java started): every thread then finds classes through that
/// loader. Throws `JavaError` if the app lacks `kPlayerClass`. The JVM must outlive every handle.
std::shared_ptr<JavaBridge> MakeJniBridge(JavaVM* vm);

}  // namespace Tavimor::Android
