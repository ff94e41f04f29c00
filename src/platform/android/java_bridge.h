#pragma once

#include <functional>

#include "platform/android/java_object.h"

namespace Tavimor::Android {

/// The class of the Java end (`java/`), which holds "currentActivity" and takes the Android side's messages.
inline constexpr std::string_view kPlayerClass = "com.tavimor.runtime.Player";

/// The way into the app's Android side, usable from any thread. The app provides the JNI one (`MakeJniBridge`); without
/// it there is no Android side, and no class is found.
class JavaBridge : public std::enable_shared_from_this<JavaBridge> {
 public:
  /// Called on Java's thread. An exception is thrown on into Java as a `RuntimeException`.
  using Listener = std::function<void(std::string_view method, const JavaValue::Array& arguments)>;

  static JavaBridge& Instance();
  static std::shared_ptr<JavaBridge> MakeDefault();

  virtual ~JavaBridge() = default;

  /// Takes a binary name such as "android.os.Build$VERSION". Throws `JavaError` when there is no such class.
  virtual JavaObject FindClass(std::string_view name) = 0;

  /// A Java object that implements an interface of void methods by calling `listener`, which lives as long as it does.
  virtual JavaObject NewProxy(std::string_view interface_name, Listener listener) = 0;

  /// Returns whether this call attached the thread. Only then may, and must, the thread detach itself.
  virtual bool AttachCurrentThread() = 0;
  virtual void DetachCurrentThread() = 0;

  /// Null while the app has set none.
  JavaObject CurrentActivity();
};

/// Keeps the calling thread attached to the JVM for a scope, which spares each call in it from attaching anew.
class [[nodiscard]] ThreadAttachment {
 public:
  ThreadAttachment() = default;
  ~ThreadAttachment();
  ThreadAttachment(const ThreadAttachment&) = delete;
  ThreadAttachment& operator=(const ThreadAttachment&) = delete;

 private:
  JavaBridge& bridge_ = JavaBridge::Instance();
  const bool attached_ = bridge_.AttachCurrentThread();
};

}  // namespace Tavimor::Android
