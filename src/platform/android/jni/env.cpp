/*
 * Gets the calling thread a `JNIEnv` and ties attachment, references, exceptions and strings to
 * C++ scopes. JNI reports failure by leaving an exception pending; ThrowIfPending clears it and
 * throws a `JavaError` with the throwable's text. That check has to come before a result is used
 * or Java is called again.
 */
#include "platform/android/jni/env.h"

#include <boost/container/small_vector.hpp>

#include "base/text.h"
#include "platform/android/java_object.h"

namespace Tavimor::Android::Jni {
namespace {

/// The second parameter of `AttachCurrentThread` is a `void**` in the JDK and a `JNIEnv**` on Android.
struct EnvOut {
  operator JNIEnv**() { return &env; }
  operator void**() { return reinterpret_cast<void**>(&env); }

  JNIEnv* env = nullptr;
};

std::string DescribeThrowable(JNIEnv* env, jobject throwable) {
  const Local<jclass> type(env, env->GetObjectClass(throwable));
  const Local<> text(env, env->CallObjectMethod(throwable, env->GetMethodID(type, "toString", "()Ljava/lang/String;")));
  if (!env->ExceptionCheck()) return ReadString(env, text);
  // toString may itself throw; that second exception must not stay pending, so a fixed name stands
  // in for the text.
  env->ExceptionClear();
  return "java.lang.Throwable";
}

}  // namespace

JNIEnv* FindEnv(JavaVM* vm) {
  EnvOut out;
  return vm->GetEnv(out, JNI_VERSION_1_6) == JNI_OK ? out.env : nullptr;
}

JNIEnv* Attach(JavaVM* vm) {
  EnvOut out;
  return vm->AttachCurrentThread(out, nullptr) == JNI_OK ? out.env : nullptr;
}

ScopedEnv::ScopedEnv(JavaVM* vm) : env_(FindEnv(vm)) {
  if (env_) return;
  env_ = Attach(vm);
  if (!env_) throw JavaError("java.lang.IllegalStateException: the thread could not be attached to the JVM");
  // Set only when this scope attached the thread, so a nested scope, or one on a Java thread,
  // leaves it attached.
  detach_from_ = vm;
}

ScopedEnv::~ScopedEnv() {
  if (detach_from_) detach_from_->DetachCurrentThread();
}

Global::Global(JNIEnv* env, jobject ref) : ref_(env->NewGlobalRef(ref)) { env->GetJavaVM(&vm_); }

Global::~Global() {
  if (!ref_) return;
  try {
    ScopedEnv(vm_)->DeleteGlobalRef(ref_);
  } catch (const JavaError&) {  // a JVM that refuses threads is going away, and its references with it
  }
}

void ThrowIfPending(JNIEnv* env) {
  if (!env->ExceptionCheck()) return;
  const Local<> throwable(env, env->ExceptionOccurred());
  // Most JNI calls are forbidden while an exception is pending, so it is cleared before
  // DescribeThrowable calls into Java.
  env->ExceptionClear();
  throw JavaError(DescribeThrowable(env, throwable));
}

Local<> NewString(JNIEnv* env, std::string_view text) {
  constexpr size_t kUsualLength = 256;
  // One UTF-16 unit per byte of UTF-8 suffices: an ASCII character needs one for its byte, an
  // emoji two for its four.
  boost::container::small_vector<char16_t, kUsualLength> units(text.size(), boost::container::default_init);
  const auto length = static_cast<jsize>(ToUtf16(text, units.data()));
  Local<> string(env, env->NewString(reinterpret_cast<const jchar*>(units.data()), length));
  if (!string) ThrowIfPending(env);
  return string;
}

std::string ReadString(JNIEnv* env, jobject string) {
  if (!string) return {};
  const jsize length = env->GetStringLength(static_cast<jstring>(string));
  std::u16string units(length, u'\0');
  env->GetStringRegion(static_cast<jstring>(string), 0, length, reinterpret_cast<jchar*>(units.data()));
  return ToUtf8(units);
}

Local<> CallGetter(JNIEnv* env, jobject object, const char* name, const char* signature) {
  const Local<jclass> type(env, env->GetObjectClass(object));
  const jmethodID method = env->GetMethodID(type, name, signature);
  // An unknown method gives a null id and a pending NoSuchMethodError, which must end the call
  // before the id is used.
  ThrowIfPending(env);
  return Checked(env, env->CallObjectMethod(object, method));
}

}  // namespace Tavimor::Android::Jni
