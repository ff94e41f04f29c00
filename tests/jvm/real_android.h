#pragma once

#include "host/embedded_jvm.h"
#include "platform/android/jni_bridge.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Testing {

/// Gives the current runtime a real JVM that checks every JNI call, with the project's Java classes on its class path.
inline Android::JavaBridge& UseRealAndroid() {
  JavaVM* vm = Sandbox::EmbeddedJvm(TAVIMOR_CLASS_PATH, {"-Xcheck:jni"});
  Runtime::Current().Provide<Android::JavaBridge>(Android::MakeJniBridge(vm));
  return Android::JavaBridge::Instance();
}

}  // namespace Tavimor::Testing
