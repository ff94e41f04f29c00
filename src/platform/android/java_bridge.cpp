/*
 * Carries member access from Java handles to the targets behind them, and supplies the bridge used
 * when the app has no Android side. Field writes and other accesses meet in `AccessTarget`, which
 * turns a null handle into a `JavaError`. The bridge itself comes from the current `Runtime`.
 */
#include "platform/android/java_bridge.h"

#include "platform/runtime/runtime.h"

namespace Tavimor::Android {
namespace {

// Every class lookup fails with `JavaError`, and so do proxies and `CurrentActivity`, which start
// from one. Attaching reports false, so a `ThreadAttachment` never detaches here.
class AbsentBridge final : public JavaBridge {
 public:
  JavaObject FindClass(std::string_view name) override {
    throw JavaError(fmt::format("java.lang.ClassNotFoundException: {} (the app has no Android side)", name));
  }
  JavaObject NewProxy(std::string_view interface_name, Listener) override { return FindClass(interface_name); }
  bool AttachCurrentThread() override { return false; }
  void DetachCurrentThread() override {}
};

}  // namespace

void JavaObject::Set(std::string_view field, JavaValue value) const {
  // The value is passed as a span of one argument.
  AccessTarget(JavaAccess::Set, field, {&value, 1});
}

void JavaObject::SetStatic(std::string_view field, JavaValue value) const {
  AccessTarget(JavaAccess::SetStatic, field, {&value, 1});
}

JavaValue JavaObject::AccessTarget(JavaAccess access, std::string_view member,
                                   std::span<const JavaValue> arguments) const {
  if (!target_) throw JavaError(fmt::format("java.lang.NullPointerException: {} of a null object", member));
  const std::shared_ptr<JavaTarget> target = target_;  // Java may call back, and the callee may drop this handle
  return target->Access(access, member, arguments);
}

JavaBridge& JavaBridge::Instance() { return Runtime::Current().Get<JavaBridge>(); }

std::shared_ptr<JavaBridge> JavaBridge::MakeDefault() { return std::make_shared<AbsentBridge>(); }

JavaObject JavaBridge::CurrentActivity() { return FindClass(kPlayerClass).GetStatic<JavaObject>("currentActivity"); }

ThreadAttachment::~ThreadAttachment() {
  // A thread that was attached before this scope stays attached. With nested scopes, only the one
  // that did the attaching detaches.
  if (attached_) bridge_.DetachCurrentThread();
}

}  // namespace Tavimor::Android
