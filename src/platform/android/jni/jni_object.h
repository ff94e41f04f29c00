#pragma once

#include <memory>

#include "platform/android/java_object.h"
#include "platform/android/jni/class_table.h"

namespace Tavimor::Android::Jni {

/// A handle whose static members and constructors are those of `java_class`.
JavaObject WrapClass(JNIEnv* env, const std::shared_ptr<ClassTable>& classes, jobject java_class);

/// Copies strings, boxed primitives and arrays, and wraps any other object in a handle.
JavaValue FromJava(JNIEnv* env, const std::shared_ptr<ClassTable>& classes, jobject object);

}  // namespace Tavimor::Android::Jni
