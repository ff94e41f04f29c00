#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/android/jni/env.h"

namespace Tavimor::Android::Jni {

/// A Java type, as far as passing a value of it takes.
struct Type {
  /// The type's letter in a JNI signature: one of "VZBCSIJFD", 'L' for an object, '[' for an array.
  char Code = 'V';
  std::string Name;
  Global Class;
  bool TakesString = false;
  /// Of an array.
  const Type* Element = nullptr;

  bool IsReference() const { return Code == 'L' || Code == '['; }
};

/// A method, constructor or field. A field counts as taking its own type.
struct Member {
  jmethodID Method = nullptr;
  jfieldID Field = nullptr;
  bool IsStatic = false;
  const Type* Result = nullptr;
  std::vector<const Type*> Parameters;
};

enum class MemberKind { Method, Field, Constructor };

/// What reflection has told about the classes in use; each is asked once. Usable from any thread. What it hands out
/// stays valid, and unchanged, for as long as it lives.
class ClassTable {
 public:
  explicit ClassTable(JNIEnv* env);

  const Type& TypeOf(JNIEnv* env, jobject java_class);

  /// The members of that name, of any visibility: the class's own first, then those that it inherits.
  const std::vector<Member>& MembersOf(JNIEnv* env, const Type& type, MemberKind kind, std::string_view name);

 private:
  using MembersByName = std::map<std::string, std::vector<Member>, std::less<>>;

  std::vector<Member> Reflect(JNIEnv* env, const Type& type, MemberKind kind, std::string_view name);
  Member ReadMember(JNIEnv* env, jobject reflected, MemberKind kind);

  Global string_class_;
  std::mutex mutex_;
  std::deque<Type> types_;
  std::map<std::pair<const Type*, MemberKind>, MembersByName> members_;
};

}  // namespace Tavimor::Android::Jni
