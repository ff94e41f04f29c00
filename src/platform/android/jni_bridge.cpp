/*
 * Joins C++ and a JVM in both directions: it finds classes and makes proxies for Java, and
 * receives messages and proxy calls through two native methods registered on the player class. A
 * proxy call brings back the bridge's address and the proxy's id, and the id finds the listener in
 * a table guarded by a mutex. Disconnect, run on stopping or destruction, whichever comes first,
 * gives Java a zero address before it drops the listeners.
 */
#include "platform/android/jni_bridge.h"

#include <map>
#include <mutex>
#include <random>

#include "base/text.h"
#include "platform/android/jni/jni_object.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"

namespace Tavimor::Android {
namespace {

using namespace Jni;

/// Runs the body of a native method: no C++ exception may unwind through Java's frames.
template <typename Body>
void ThrowIntoJava(JNIEnv* env, Body body) noexcept {
  try {
    body();
  } catch (...) {
    const Local<jclass> type(env, env->FindClass("java/lang/RuntimeException"));
    const jmethodID constructor = env->GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
    const Local<> message = NewString(env, Describe(std::current_exception()));
    const Local<jthrowable> exception(env, env->NewObject(type, constructor, message.Get()));
    // Throw only marks the exception as pending; Java sees it once the native method returns. If
    // none could be made, the error from trying stays pending instead.
    if (exception) env->Throw(exception);
  }
}

class JniBridge final : public JavaBridge {
 public:
  JniBridge(JavaVM* vm, JNIEnv* env) : vm_(vm), classes_(std::make_shared<ClassTable>(env)) {
    const auto player = Checked<jclass>(env, env->FindClass(ReplaceAll(kPlayerClass, ".", "/").c_str()));
    // The natives must be in place before `connect` gives Java the address to call them with.
    RegisterNatives(env, player);
    player_ = WrapClass(env, classes_, player);
    // On a thread attached from native code, JNI's own FindClass sees only system classes, so
    // later lookups go through this loader.
    loader_ = FromJava(env, classes_, CallGetter(env, player, "getClassLoader", "()Ljava/lang/ClassLoader;"))
                  .As<JavaObject>();
    player_.CallStatic("connect", static_cast<int64_t>(reinterpret_cast<intptr_t>(this)));
  }

  ~JniBridge() override {
    RunGuarded([this] { Disconnect(); });
  }

  JavaObject FindClass(std::string_view name) override {
    const ScopedEnv env(vm_);
    const auto found = loader_.Call<JavaObject>("loadClass", name);
    // loadClass gives a handle on an instance of java.lang.Class; wrapping it again gives one with
    // the static members of the class it stands for.
    return WrapClass(env, classes_, static_cast<jobject>(found.RawObject()));
  }

  JavaObject NewProxy(std::string_view interface_name, Listener listener) override {
    const ScopedEnv env(vm_);
    DropProxies(env, /*collected_only=*/true);
    // The high half is random and the low half counts: a draw of 6, halved to 3, starts the ids at
    // 3 * 2^32 = 12884901888.
    const int64_t id = next_proxy_id_++;
    // Called without the lock, as Java code may call back into OnProxyCall, which takes it.
    auto proxy = player_.CallStatic<JavaObject>("newProxy", FindClass(interface_name), id);
    const std::lock_guard lock(mutex_);
    // The reference is weak so that the table does not keep the proxy alive; once Java collects
    // it, a later NewProxy drops the listener.
    proxies_.emplace(id, Proxy{env->NewWeakGlobalRef(static_cast<jobject>(proxy.RawObject())),
                               std::make_shared<Listener>(std::move(listener))});
    return proxy;
  }

  // True only if this call attached the thread; false also means that it was attached already, so
  // there is nothing to undo.
  bool AttachCurrentThread() override { return !FindEnv(vm_) && Attach(vm_); }
  void DetachCurrentThread() override { vm_->DetachCurrentThread(); }

 private:
  struct Proxy {
    jweak object;
    std::shared_ptr<Listener> listener;
  };

  static void RegisterNatives(JNIEnv* env, jclass player) {
    const auto entry = [](const char* name, const char* signature, auto* function) {
      return JNINativeMethod{const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
    };
    // Each signature must match the C++ parameters after the class: "JJ" stands for the two
    // `jlong`s, bridge and id.
    const JNINativeMethod natives[] = {
        entry("nativeMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", &OnMessage),
        entry("nativeInvoke", "(JJLjava/lang/String;[Ljava/lang/Object;)V", &OnProxyCall)};
    env->RegisterNatives(player, natives, std::size(natives));
    ThrowIfPending(env);
  }

  static void OnMessage(JNIEnv* env, jclass, jstring path, jstring name, jstring argument) {
    ThrowIntoJava(env, [&] { Scene::Post(ReadString(env, path), ReadString(env, name), ReadString(env, argument)); });
  }

  static void OnProxyCall(JNIEnv* env, jclass, jlong bridge, jlong id, jstring method, jobjectArray arguments) {
    auto& self = *reinterpret_cast<JniBridge*>(bridge);  // NOLINT(performance-no-int-to-ptr): Java keeps it as a long
    ThrowIntoJava(env, [&] {
      // The shared pointer keeps the listener alive if its entry is dropped during the call, and
      // the lock is already released, so the listener may make proxies itself.
      const std::shared_ptr<Listener> listener = self.FindListener(id);
      if (listener)
        (*listener)(ReadString(env, method), FromJava(env, self.classes_, arguments).As<JavaValue::Array>());
    });
  }

  std::shared_ptr<Listener> FindListener(int64_t id) {
    const std::lock_guard lock(mutex_);
    const auto found = proxies_.find(id);
    return found == proxies_.end() ? nullptr : found->second.listener;
  }

  void DropProxies(JNIEnv* env, bool collected_only) {
    std::vector<std::shared_ptr<Listener>> dropped;  // outlives the lock
    const std::lock_guard lock(mutex_);
    std::erase_if(proxies_, [&](const auto& entry) {
      const Proxy& proxy = entry.second;
      // A weak reference compares equal to null once its object has been collected.
      if (collected_only && !env->IsSameObject(proxy.object, nullptr)) return false;
      env->DeleteWeakGlobalRef(proxy.object);
      dropped.push_back(proxy.listener);
      return true;
    });
  }

  /// Waits for the calls from Java that are under way, and admits no more.
  void Disconnect() {
    if (!std::exchange(connected_, false)) return;
    const ScopedEnv env(vm_);
    player_.CallStatic("connect", int64_t{0});
    DropProxies(env, /*collected_only=*/false);
  }

  JavaVM* vm_;
  std::shared_ptr<ClassTable> classes_;
  JavaObject player_;
  JavaObject loader_;
  bool connected_ = true;
  std::mutex mutex_;
  std::map<int64_t, Proxy> proxies_;
  // Java may still hold proxies of an earlier runtime, whose ids must not come up again.
  std::atomic<int64_t> next_proxy_id_ = int64_t{std::random_device()() >> 1} << 32;
  // Declared last, so it is destroyed first, before the members that Disconnect uses.
  Subscription stopping_ = Runtime::Current().Stopping.Subscribe([this] { Disconnect(); });
};

}  // namespace

std::shared_ptr<JavaBridge> MakeJniBridge(JavaVM* vm) { return std::make_shared<JniBridge>(vm, ScopedEnv(vm)); }

}  // namespace Tavimor::Android
