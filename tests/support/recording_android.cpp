/*
 * Stands in for the Java side of Android with objects that are no more than names. An access to
 * such an object reaches Bridge::Handle, which records it, looks up the script for its target and
 * member, and runs that script or gives a default. Scripts, calls and attached threads sit in the
 * shared Bridge behind one mutex, so the same state can serve another runtime through Install().
 */
#include "support/recording_android.h"

#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/text.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Testing {

using namespace Android;

namespace {

// A Java object or class reduced to a name and a handler. The handler decides what an access does:
// record and answer for ordinary objects, call the listener for proxies.
class NamedTarget final : public JavaTarget {
 public:
  using Handler = std::function<JavaValue(JavaCall)>;

  NamedTarget(std::string name, Handler handler) : name_(std::move(name)), handler_(std::move(handler)) {}

  JavaValue Access(JavaAccess access, std::string_view member, std::span<const JavaValue> arguments) override {
    // The arguments are copied out of the span, because the recorded call outlives this access.
    return handler_({name_, std::string(member), access, {arguments.begin(), arguments.end()}});
  }
  void* RawObject() const override { return const_cast<NamedTarget*>(this); }
  void* RawClass() override { return this; }

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  Handler handler_;
};

// Writes values as they would look in a call: a string "a", the number 5 and the object named
// "activity" become `"a", 5, <activity>`. Nested arrays are printed in brackets by recursion.
std::string Print(const JavaValue::Array& values) {
  const auto print = []<typename T>(const T& value) -> std::string {
    if constexpr (std::is_arithmetic_v<T>) return fmt::format("{}", value);
    if constexpr (std::is_same_v<T, std::string>) return '"' + value + '"';
    if constexpr (std::is_same_v<T, JavaValue::Array>) return '[' + Print(value) + ']';
    // The cast throws std::bad_cast for an object whose target is not a NamedTarget.
    if constexpr (std::is_same_v<T, JavaObject>) return '<' + dynamic_cast<NamedTarget&>(*value.Target()).Name() + '>';
    return "null";
  };
  std::vector<std::string> texts;
  for (const JavaValue& value : values) texts.push_back(std::visit(print, value.Get()));
  return Join(texts, ", ");
}

bool WritesField(JavaAccess access) { return access == JavaAccess::Set || access == JavaAccess::SetStatic; }

}  // namespace

std::string JavaCall::ToString() const {
  if (Access == JavaAccess::Get || Access == JavaAccess::GetStatic) return Member;
  return WritesField(Access) ? Member + " = " + Print(Arguments) : Member + '(' + Print(Arguments) + ')';
}

// The state behind RecordingAndroid. The mutex guards the containers; main_thread is constant and
// is read without it.
class RecordingAndroid::Bridge final : public JavaBridge {
 public:
  JavaObject FindClass(std::string_view name) override {
    const std::lock_guard lock(mutex);
    if (removed_classes.contains(name)) throw JavaError("java.lang.ClassNotFoundException: " + std::string(name));
    return Object(std::string(name));
  }

  JavaObject NewProxy(std::string_view interface_name, Listener listener) override {
    // A proxy's handler goes straight to the listener, so calls on a proxy are neither recorded
    // nor scripted.
    return JavaObject(std::make_shared<NamedTarget>(std::string(interface_name), [listener](const JavaCall& call) {
      listener(call.Member, call.Arguments);
      return JavaValue();
    }));
  }

  bool AttachCurrentThread() override {
    const std::lock_guard lock(mutex);
    // True only when this call did the attaching. The main thread and a thread already attached
    // get false, so a caller can tell whether a detach is its own to do.
    return std::this_thread::get_id() != main_thread && attached.insert(std::this_thread::get_id()).second;
  }

  void DetachCurrentThread() override {
    const std::lock_guard lock(mutex);
    if (attached.erase(std::this_thread::get_id()) == 0) throw InvalidOperationError("The thread is not attached.");
  }

  JavaObject Object(std::string name) {
    // Objects hold the bridge weakly because the bridge holds objects, in recorded arguments and
    // scripted answers; strong references would form a cycle that is never freed. Once the bridge
    // is gone, an access gives an empty JavaValue.
    return JavaObject(std::make_shared<NamedTarget>(std::move(name), [weak_self = weak_from_this()](JavaCall call) {
      const auto self = std::static_pointer_cast<Bridge>(weak_self.lock());
      return self ? self->Handle(std::move(call)) : JavaValue();
    }));
  }

  // The thread that constructs the bridge counts as the main one.
  const std::thread::id main_thread = std::this_thread::get_id();
  std::mutex mutex;
  std::map<std::pair<std::string, std::string>, Script> scripts;
  std::set<std::string, std::less<>> removed_classes;
  std::set<std::thread::id> attached;
  std::vector<JavaCall> calls;

 private:
  // Records first and answers second, so a call whose script throws is still in the record.
  JavaValue Handle(JavaCall call) {
    std::unique_lock lock(mutex);
    call.Attached = std::this_thread::get_id() == main_thread || attached.contains(std::this_thread::get_id());
    calls.push_back(call);
    // Looking up an unscripted member adds an empty script, which is treated below as no script.
    Script& stored = scripts[{call.Target, call.Member}];
    // A written field becomes a script that returns the value: after `member = true`, reading that
    // member gives true. This also replaces whatever On or Answer had set for it.
    if (WritesField(call.Access)) stored = [value = call.Arguments.front()](const auto&) { return value; };
    // The script is copied and the lock released before it runs, since a script may use the bridge
    // again or replace itself, and the mutex is not recursive.
    const Script script = stored;
    lock.unlock();

    if (script) return script(call.Arguments);
    return call.Access == JavaAccess::Construct ? Object(call.Target) : JavaObject();
  }
};

RecordingAndroid::RecordingAndroid() : bridge_(std::make_shared<Bridge>()) {
  // Scripted like any other member, so a test can replace the current activity with Answer.
  Answer(std::string(kPlayerClass), "currentActivity", Object("activity"));
  Install();
}

void RecordingAndroid::Install() const { Runtime::Current().Provide<JavaBridge>(bridge_); }

JavaObject RecordingAndroid::Object(std::string name) const { return bridge_->Object(std::move(name)); }

void RecordingAndroid::On(const std::string& target, const std::string& member, Script script) const {
  const std::lock_guard lock(bridge_->mutex);
  // Scripts are keyed by target name and member name alone, so objects that share a name share
  // their scripts, and overloads of a method are not told apart.
  bridge_->scripts[{target, member}] = std::move(script);
}

void RecordingAndroid::Answer(const std::string& target, const std::string& member, JavaValue answer) const {
  On(target, member, [answer = std::move(answer)](const auto&) { return answer; });
}

void RecordingAndroid::Throw(const std::string& target, const std::string& member, std::string message) const {
  On(target, member, [message = std::move(message)](const auto&) -> JavaValue { throw JavaError(message); });
}

void RecordingAndroid::RemoveClass(std::string name) const {
  const std::lock_guard lock(bridge_->mutex);
  bridge_->removed_classes.insert(std::move(name));
}

std::vector<std::string> RecordingAndroid::Calls(std::string_view target) const {
  const std::lock_guard lock(bridge_->mutex);
  std::vector<std::string> texts;
  for (const JavaCall& call : bridge_->calls) {
    if (call.Target == target) texts.push_back(call.ToString());
  }
  return texts;
}

std::vector<JavaCall> RecordingAndroid::Calls(std::string_view target, std::string_view member) const {
  const std::lock_guard lock(bridge_->mutex);
  std::vector<JavaCall> found;
  for (const JavaCall& call : bridge_->calls) {
    if (call.Target == target && call.Member == member) found.push_back(call);
  }
  return found;
}

void RecordingAndroid::ClearCalls() const {
  // Declared before the lock, so it is destroyed after the lock is released, and such a callback
  // can take the mutex.
  std::vector<JavaCall> cleared;  // a listener among the arguments may call back as it is destroyed
  const std::lock_guard lock(bridge_->mutex);
  cleared.swap(bridge_->calls);
}

int RecordingAndroid::AttachedThreads() const {
  const std::lock_guard lock(bridge_->mutex);
  return static_cast<int>(bridge_->attached.size());
}

}  // namespace Tavimor::Testing
