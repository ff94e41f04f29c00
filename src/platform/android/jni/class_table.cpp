/*
 * Describes Java classes and their members through reflection, and keeps the descriptions for
 * later lookups. `MembersOf` answers from the table or calls `Reflect`, which walks up the
 * superclasses and interfaces by way of `MembersOf` again, so each level is remembered too.
 * Members point to entries made by `TypeOf`, so those entries must stay in place while the table
 * grows. The lock covers only the table itself, not the calls into Java.
 */
#include "platform/android/jni/class_table.h"

#include <algorithm>

namespace Tavimor::Android::Jni {
namespace {

// Serves classes, methods and fields alike, since each has a `getName` of this signature.
std::string NameOf(JNIEnv* env, jobject reflected) {
  return ReadString(env, CallGetter(env, reflected, "getName", "()Ljava/lang/String;"));
}

// Expects names as `Class.getName` gives them: "int" yields 'I', "[I" yields '[', and
// "java.lang.String" yields 'L'.
char CodeOf(std::string_view type_name) {
  static constexpr std::pair<std::string_view, char> kPrimitives[] = {{"void", 'V'}, {"boolean", 'Z'}, {"byte", 'B'},
                                                                      {"char", 'C'}, {"short", 'S'},   {"int", 'I'},
                                                                      {"long", 'J'}, {"float", 'F'},   {"double", 'D'}};
  for (const auto& [name, code] : kPrimitives) {
    if (name == type_name) return code;
  }
  return type_name.starts_with('[') ? '[' : 'L';
}

// Tests one bit of the modifiers: public static is 1 + 8 = 9 and passes, public final is 1 + 16 =
// 17 and does not.
bool IsStatic(JNIEnv* env, jobject reflected) {
  constexpr jint kStaticModifier = 8;
  const Local<jclass> type(env, env->GetObjectClass(reflected));
  const jint modifiers = env->CallIntMethod(reflected, env->GetMethodID(type, "getModifiers", "()I"));
  ThrowIfPending(env);
  return (modifiers & kStaticModifier) != 0;
}

// The "declared" getters include non-public members but leave out inherited ones, which is why
// `Reflect` walks the bases itself.
Local<> DeclaredMembers(JNIEnv* env, jobject java_class, MemberKind kind) {
  switch (kind) {
    case MemberKind::Method:
      return CallGetter(env, java_class, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
    case MemberKind::Field:
      return CallGetter(env, java_class, "getDeclaredFields", "()[Ljava/lang/reflect/Field;");
    case MemberKind::Constructor:
      break;
  }
  return CallGetter(env, java_class, "getDeclaredConstructors", "()[Ljava/lang/reflect/Constructor;");
}

}  // namespace

ClassTable::ClassTable(JNIEnv* env) : string_class_(env, Checked(env, env->FindClass("java/lang/String"))) {}

// Reflection can run a class's static initialiser, which can call back into the library, so it happens outside the
// lock. Two threads may then describe one thing twice, which does no harm.
const Type& ClassTable::TypeOf(JNIEnv* env, jobject java_class) {
  {
    const std::lock_guard lock(mutex_);
    for (const Type& known : types_) {
      // Two references to one class can differ as pointers, so JNI has to compare them.
      if (env->IsSameObject(known.Class.Get(), java_class)) return known;
    }
  }
  Type type{.Name = NameOf(env, java_class), .Class = Global(env, java_class)};
  type.Code = CodeOf(type.Name);
  // True for any type a string can be passed as, such as `Object` or `CharSequence`, not just
  // `String`.
  type.TakesString = type.Code == 'L' && env->IsAssignableFrom(string_class_.AsClass(), type.Class.AsClass());
  if (type.Code == '[') {
    // Recurses down to the innermost element: `int[][]` leads to `int[]`, then to `int`. The
    // nested call takes the lock itself, so none is held here.
    type.Element = &TypeOf(env, CallGetter(env, java_class, "getComponentType", "()Ljava/lang/Class;"));
  }
  const std::lock_guard lock(mutex_);
  return types_.emplace_back(std::move(type));
}

const std::vector<Member>& ClassTable::MembersOf(JNIEnv* env, const Type& type, MemberKind kind,
                                                 std::string_view name) {
  std::unique_lock lock(mutex_);
  // This reference is used again after the unlocked stretch, so it has to survive insertions by
  // other threads.
  MembersByName& known = members_[{&type, kind}];
  // An empty list counts as found, so a name that does not exist is reflected only once.
  if (const auto found = known.find(name); found != known.end()) return found->second;
  lock.unlock();
  std::vector<Member> members = Reflect(env, type, kind, name);
  lock.lock();
  // If another thread was faster, its list stays and this one is dropped, so references already
  // given out remain good.
  return known.try_emplace(std::string(name), std::move(members)).first->second;
}

std::vector<Member> ClassTable::Reflect(JNIEnv* env, const Type& type, MemberKind kind, std::string_view name) {
  std::vector<Member> members;
  ForEachElement(env, DeclaredMembers(env, type.Class.Get(), kind), [&](jobject reflected) {
    // Constructors are all taken, whatever `name` says.
    if (kind == MemberKind::Constructor || NameOf(env, reflected) == name) {
      members.push_back(ReadMember(env, reflected, kind));
    }
  });
  if (kind == MemberKind::Constructor) return members;

  const auto inherit_from = [&](jobject base) {
    // Added behind the class's own members, so an override comes before what it overrides.
    const std::vector<Member>& inherited = MembersOf(env, TypeOf(env, base), kind, name);
    members.insert(members.end(), inherited.begin(), inherited.end());
  };
  // `Object` and interfaces have no superclass, which ends the climb.
  if (const Local<> base(env, env->GetSuperclass(type.Class.AsClass())); base) inherit_from(base);
  // Marks where the interfaces' members begin. With three members from the classes, erasing starts
  // at index 3, so static members of superclasses stay.
  const size_t from_classes = members.size();
  ForEachElement(env, CallGetter(env, type.Class.Get(), "getInterfaces", "()[Ljava/lang/Class;"), inherit_from);
  // An interface's static members are not those of its implementers, and JNI must not be told that they are.
  members.erase(std::remove_if(members.begin() + static_cast<ptrdiff_t>(from_classes), members.end(),
                               [](const Member& member) { return member.IsStatic; }),
                members.end());
  return members;
}

Member ClassTable::ReadMember(JNIEnv* env, jobject reflected, MemberKind kind) {
  const auto type_from = [&](const char* getter) {
    return &TypeOf(env, CallGetter(env, reflected, getter, "()Ljava/lang/Class;"));
  };
  Member member{.IsStatic = IsStatic(env, reflected)};
  if (kind == MemberKind::Field) {
    member.Result = type_from("getType");
    // A field's type is also its one parameter, so a value to be set can be matched like a call's
    // argument.
    member.Parameters = {member.Result};
    member.Field = env->FromReflectedField(reflected);
  } else {
    // A constructor has no return type, so the class it makes stands in as the result.
    member.Result = type_from(kind == MemberKind::Method ? "getReturnType" : "getDeclaringClass");
    ForEachElement(env, CallGetter(env, reflected, "getParameterTypes", "()[Ljava/lang/Class;"),
                   [&](jobject parameter) { member.Parameters.push_back(&TypeOf(env, parameter)); });
    member.Method = env->FromReflectedMethod(reflected);
  }
  ThrowIfPending(env);
  return member;
}

}  // namespace Tavimor::Android::Jni
