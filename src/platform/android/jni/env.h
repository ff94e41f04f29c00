#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <jni.h>

// The raw JNI chores, each behind a type that cannot forget to undo it.
namespace Tavimor::Android::Jni {

/// The calling thread's `JNIEnv`, or null if the JVM does not know the thread.
JNIEnv* FindEnv(JavaVM* vm);

/// Attaches the calling thread; null if that fails.
JNIEnv* Attach(JavaVM* vm);

/// The calling thread's `JNIEnv` for a scope. A thread that had to be attached is detached again.
class ScopedEnv {
 public:
  explicit ScopedEnv(JavaVM* vm);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  operator JNIEnv*() const { return env_; }
  JNIEnv* operator->() const { return env_; }

 private:
  JNIEnv* env_;
  JavaVM* detach_from_ = nullptr;
};

/// Owns a local reference. The main thread never returns to Java, so nothing else would free it.
template <typename Ref = jobject>
class Local {
 public:
  Local() = default;
  Local(JNIEnv* env, jobject ref) : env_(env), ref_(static_cast<Ref>(ref)) {}
  Local(Local&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
  Local& operator=(Local other) noexcept {
    std::swap(env_, other.env_);
    std::swap(ref_, other.ref_);
    return *this;
  }
  ~Local() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }

  operator Ref() const { return ref_; }
  Ref Get() const { return ref_; }

 private:
  JNIEnv* env_ = nullptr;
  Ref ref_ = nullptr;
};

/// Owns a global reference, and may be destroyed on any thread.
class Global {
 public:
  Global() = default;
  Global(JNIEnv* env, jobject ref);
  Global(Global&& other) noexcept : vm_(other.vm_), ref_(std::exchange(other.ref_, nullptr)) {}
  Global& operator=(Global other) noexcept {
    std::swap(vm_, other.vm_);
    std::swap(ref_, other.ref_);
    return *this;
  }
  ~Global();

  jobject Get() const { return ref_; }
  jclass AsClass() const { return static_cast<jclass>(ref_); }

 private:
  JavaVM* vm_ = nullptr;
  jobject ref_ = nullptr;
};

/// Turns a pending Java exception into a `JavaError`.
void ThrowIfPending(JNIEnv* env);

/// Takes the result of a JNI call that gives a reference or leaves an exception.
template <typename Ref = jobject>
Local<Ref> Checked(JNIEnv* env, jobject result) {
  Local<Ref> local(env, result);
  ThrowIfPending(env);
  return local;
}

/// Strings cross as UTF-16: JNI's own "UTF" functions spell NUL and emoji in a way that is not UTF-8.
Local<> NewString(JNIEnv* env, std::string_view text);
/// Null reads as "".
std::string ReadString(JNIEnv* env, jobject string);

/// Calls a method without parameters that returns a reference, looking it up each time.
Local<> CallGetter(JNIEnv* env, jobject object, const char* name, const char* signature);

/// Calls `visit(element)` for each element of an array of objects.
template <typename Visit>
void ForEachElement(JNIEnv* env, jobject array, Visit visit) {
  const auto objects = static_cast<jobjectArray>(array);
  for (jsize index = 0, size = env->GetArrayLength(objects); index < size; ++index) {
    visit(Checked(env, env->GetObjectArrayElement(objects, index)).Get());
  }
}

}  // namespace Tavimor::Android::Jni
