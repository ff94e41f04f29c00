#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/android/java_bridge.h"

namespace Tavimor::Testing {

/// One use of the Android side.
struct JavaCall {
  /// A class's name, or the name that an object was given.
  std::string Target;
  /// A method or field, or "<init>".
  std::string Member;
  Android::JavaAccess Access;
  Android::JavaValue::Array Arguments;
  /// Whether the calling thread was the main one or had attached itself.
  bool Attached = false;

  /// `member("text", 5, <object>)`, `member` for reading a field, or `member = true` for writing one.
  std::string ToString() const;
};

/// An Android side for the current runtime that records what is asked of it and answers as the test has scripted.
/// Every class exists, the current activity is the object named "activity", a constructor gives the object named as its
/// class, a field gives what was written to it, and all else answers null, which reads as false, 0 or "". A proxy calls
/// its listener. Usable from any thread.
class RecordingAndroid {
 public:
  using Script = std::function<Android::JavaValue(const Android::JavaValue::Array& arguments)>;

  RecordingAndroid();

  /// Serves the current runtime too, with the same scripts and record: call it after a restart.
  void Install() const;

  /// A handle on the object of that name.
  Android::JavaObject Object(std::string name) const;

  /// Each replaces what was scripted for that member before. A script runs inside the call.
  void On(const std::string& target, const std::string& member, Script script) const;
  void Answer(const std::string& target, const std::string& member, Android::JavaValue answer) const;
  void Throw(const std::string& target, const std::string& member, std::string message) const;

  void RemoveClass(std::string name) const;

  /// The uses of one target, oldest first, as `JavaCall::ToString` writes them.
  std::vector<std::string> Calls(std::string_view target) const;
  std::vector<JavaCall> Calls(std::string_view target, std::string_view member) const;
  void ClearCalls() const;

  /// The threads that have attached themselves and not detached.
  int AttachedThreads() const;

 private:
  class Bridge;
  std::shared_ptr<Bridge> bridge_;
};

}  // namespace Tavimor::Testing
