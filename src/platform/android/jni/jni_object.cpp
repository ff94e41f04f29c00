/*
 * Lets C++ use Java members by name and converts the values on the way. An access picks the best
 * fitting member from the class table, turns the arguments into `jvalue`s, makes the JNI call for
 * the member's type, and converts the result back, where any object left unconverted becomes a new
 * handle. JNI checks none of this, so the conversions rely on the overload choice having matched
 * every argument to its parameter first. Handles share the class table, and each holds a global
 * reference, so it can be used from any thread.
 */
#include "platform/android/jni/jni_object.h"

#include <algorithm>
#include <limits>

#include <boost/container/small_vector.hpp>
#include <fmt/core.h>

namespace Tavimor::Android::Jni {
namespace {

// JNI has one function for each primitive type. X(signature letter, name in the function, member of jvalue)
#define TAVIMOR_JNI_PRIMITIVES(X) \
  X('Z', Boolean, z)              \
  X('B', Byte, b) X('C', Char, c) X('S', Short, s) X('I', Int, i) X('J', Long, j) X('F', Float, f) X('D', Double, d)

// How well a value suits a parameter: the lower the better.
constexpr int kExact = 0;
constexpr int kConverted = 1;
// Large enough that one misfit rules out a member: fits are summed per argument, and even 255
// parameters, the most Java allows, at the worst usable cost of 3 reach only 765.
constexpr int kUnfit = 1000;

template <typename Narrow>
int FitIfInRange(int32_t number) {
  // For 300, a byte is unfit and a short costs 2; -1 does not fit a char, which is unsigned.
  return std::in_range<Narrow>(number) ? 2 * kConverted : kUnfit;
}

// Ranks the parameter types for an int: int itself, then long at 1, then the narrower types at 2
// if the number fits, then float and double at 3.
int FitOfInt(int32_t number, char code) {
  switch (code) {
    case 'I':
      return kExact;
    case 'J':
      return kConverted;
    case 'F':
    case 'D':
      return 3 * kConverted;
    case 'B':
      return FitIfInRange<jbyte>(number);
    case 'C':
      return FitIfInRange<jchar>(number);
    case 'S':
      return FitIfInRange<jshort>(number);
    default:
      return kUnfit;
  }
}

/// JNI does not check arguments, and a wrong one corrupts the JVM.
struct Fit {
  // Null suits every reference type equally, so among such overloads the first one listed is
  // taken.
  int operator()(std::monostate) const { return If(type.IsReference()); }
  int operator()(bool) const { return If(type.Code == 'Z'); }
  int operator()(int32_t number) const { return FitOfInt(number, type.Code); }
  int operator()(int64_t) const { return If(type.Code == 'J'); }
  int operator()(float) const { return type.Code == 'D' ? kConverted : If(type.Code == 'F'); }
  int operator()(double) const { return If(type.Code == 'D'); }
  // Only String itself is exact; another type that takes strings costs 1, so a String overload is
  // preferred to it.
  int operator()(const std::string&) const { return If(type.TakesString, type.Name == "java.lang.String"); }

  int operator()(const JavaValue::Array& elements) const {
    if (!type.Element) return kUnfit;
    // The worst element counts rather than the sum; otherwise 400 ints for a `double[]` would add
    // up to 1200 and pass for unfit. An empty array suits any array type exactly.
    int worst = kExact;
    for (const JavaValue& element : elements)
      worst = std::max(worst, std::visit(Fit{env, *type.Element}, element.Get()));
    return worst;
  }

  int operator()(const JavaObject& object) const {
    const auto raw = static_cast<jobject>(object.RawObject());
    // A parameter of type Object accepts every object, so it costs 1 and gives way to an overload
    // with a more specific type.
    return If(type.IsReference() && env->IsInstanceOf(raw, type.Class.AsClass()), type.Name != "java.lang.Object");
  }

  static int If(bool fits, bool exactly = true) { return !fits ? kUnfit : exactly ? kExact : kConverted; }

  JNIEnv* env;
  const Type& type;
};

const Member* ChooseOverload(JNIEnv* env, const std::vector<Member>& members, bool is_static,
                             std::span<const JavaValue> arguments) {
  const Member* best = nullptr;
  int best_fit = kUnfit;
  for (const Member& member : members) {
    if (member.IsStatic != is_static) continue;
    // A field lists its own type as its one parameter: one argument matches it as a write, and
    // none has to be let through here as a read.
    const bool reads_field = member.Field && arguments.empty();
    if (!reads_field && member.Parameters.size() != arguments.size()) continue;
    int fit = kExact;
    for (size_t i = 0; i < arguments.size(); ++i)
      fit += std::visit(Fit{env, *member.Parameters[i]}, arguments[i].Get());
    // The class's own members precede the inherited ones, so stopping at the first exact fit picks
    // an override before the method it overrides.
    if (fit == kExact) return &member;
    // Only a strictly better fit replaces the best, so a tie keeps the earlier member; a total of
    // kUnfit or more is never accepted.
    if (fit < best_fit) std::tie(best, best_fit) = std::pair(&member, fit);
  }
  return best;
}

// The cast loses no range for arguments that went through Fit, which admits an int to a narrower
// type only when it is in range.
template <typename Number>
jvalue NumberToJava(Number number, char code) {
  jvalue value{};
  switch (code) {
#define X(letter, Name, slot)                               \
  case letter:                                              \
    value.slot = static_cast<decltype(value.slot)>(number); \
    break;
    TAVIMOR_JNI_PRIMITIVES(X)
#undef X
    default:
      throw JavaError("A number was given where Java takes no primitive.");
  }
  return value;
}

Local<> ArrayToJava(JNIEnv* env, const JavaValue::Array& elements, const Type& element_type);

/// `value` must fit `type`. A reference made for it is left in `owner`.
jvalue ToJava(JNIEnv* env, const JavaValue& value, const Type& type, Local<>& owner) {
  // Each branch is chosen by the type held. Numbers and handles return at once, and a handle keeps
  // ownership of its reference, so `owner` stays empty for it. Strings and arrays make a new
  // reference in `owner`, and null leaves it empty, which yields a null reference at the end.
  const auto convert = [&]<typename T>(const T& held) -> jvalue {
    if constexpr (std::is_arithmetic_v<T>) return NumberToJava(held, type.Code);
    if constexpr (std::is_same_v<T, JavaObject>) return {.l = static_cast<jobject>(held.RawObject())};
    if constexpr (std::is_same_v<T, std::string>) owner = NewString(env, held);
    if constexpr (std::is_same_v<T, JavaValue::Array>) owner = ArrayToJava(env, held, *type.Element);
    return {.l = owner};
  };
  return std::visit(convert, value.Get());
}

Local<> NewArray(JNIEnv* env, const Type& element_type, jsize size) {
  switch (element_type.Code) {
#define X(letter, Name, slot) \
  case letter:                \
    return Checked(env, env->New##Name##Array(size));
    TAVIMOR_JNI_PRIMITIVES(X)
#undef X
    default:
      // Object arrays start out filled with null; ArrayToJava then overwrites each slot.
      return Checked(env, env->NewObjectArray(size, element_type.Class.AsClass(), nullptr));
  }
}

void WriteElement(JNIEnv* env, jobject array, jsize index, char code, jvalue value) {
  switch (code) {
// The `decltype` only names the array type, such as `jintArray`; the New function inside it is not
// called.
#define X(letter, Name, slot) \
  case letter:                \
    return env->Set##Name##ArrayRegion(static_cast<decltype(env->New##Name##Array(0))>(array), index, 1, &value.slot);
    TAVIMOR_JNI_PRIMITIVES(X)
#undef X
    default:
      return env->SetObjectArrayElement(static_cast<jobjectArray>(array), index, value.l);
  }
}

jvalue ReadElement(JNIEnv* env, jobject array, jsize index, char code) {
  jvalue value{};
  switch (code) {
#define X(letter, Name, slot)                                                                                   \
  case letter:                                                                                                  \
    env->Get##Name##ArrayRegion(static_cast<decltype(env->New##Name##Array(0))>(array), index, 1, &value.slot); \
    return value;
    TAVIMOR_JNI_PRIMITIVES(X)
#undef X
    default:
      // This is a new local reference that the caller must free; TakeResult does so.
      return {.l = env->GetObjectArrayElement(static_cast<jobjectArray>(array), index)};
  }
}

Local<> ArrayToJava(JNIEnv* env, const JavaValue::Array& elements, const Type& element_type) {
  Local<> array = NewArray(env, element_type, static_cast<jsize>(elements.size()));
  jsize index = 0;
  for (const JavaValue& element : elements) {
    // Freed at the end of each round, once the array holds the element itself; otherwise a long
    // array of strings would fill the table of local references.
    Local<> owner;
    WriteElement(env, array, index++, element_type.Code, ToJava(env, element, element_type, owner));
    ThrowIfPending(env);
  }
  return array;
}

// In these three `target` is the class when the member is static.

jvalue CallMethod(JNIEnv* env, jobject target, const Member& method, const jvalue* arguments) {
  const auto java_class = static_cast<jclass>(target);
  // The result type selects the JNI function, since calling one of another type is undefined.
  switch (method.Result->Code) {
    case 'V':
      method.IsStatic ? env->CallStaticVoidMethodA(java_class, method.Method, arguments)
                      : env->CallVoidMethodA(target, method.Method, arguments);
      return {};
#define X(letter, Name, slot)                                                                              \
  case letter:                                                                                             \
    return {.slot = method.IsStatic ? env->CallStatic##Name##MethodA(java_class, method.Method, arguments) \
                                    : env->Call##Name##MethodA(target, method.Method, arguments)};
      TAVIMOR_JNI_PRIMITIVES(X)
    default:
      // The default label runs into the case that X makes for 'L', so arrays, whose code is '[',
      // use the Object function too.
      X('L', Object, l)
#undef X
  }
}

jvalue ReadField(JNIEnv* env, jobject target, const Member& field) {
  switch (field.Result->Code) {
#define X(letter, Name, slot)                                                                              \
  case letter:                                                                                             \
    return {.slot = field.IsStatic ? env->GetStatic##Name##Field(static_cast<jclass>(target), field.Field) \
                                   : env->Get##Name##Field(target, field.Field)};
    TAVIMOR_JNI_PRIMITIVES(X)
    default:
      X('L', Object, l)
#undef X
  }
}

void WriteField(JNIEnv* env, jobject target, const Member& field, jvalue value) {
  switch (field.Result->Code) {
#define X(letter, Name, slot)                                                                                 \
  case letter:                                                                                                \
    return field.IsStatic ? env->SetStatic##Name##Field(static_cast<jclass>(target), field.Field, value.slot) \
                          : env->Set##Name##Field(target, field.Field, value.slot);
    TAVIMOR_JNI_PRIMITIVES(X)
    default:
      X('L', Object, l)
#undef X
  }
}

#undef TAVIMOR_JNI_PRIMITIVES

/// Takes what a JNI call gave for a value of type `code`: its pending exception, or its local reference.
JavaValue TakeResult(JNIEnv* env, const std::shared_ptr<ClassTable>& classes, char code, jvalue value) {
  // Must come first: while an exception is pending, `value` means nothing and FromJava could not
  // call Java.
  ThrowIfPending(env);
  switch (code) {
    case 'V':
      return {};
    case 'Z':
      return value.z != JNI_FALSE;
    case 'B':
      // Byte, char and short all widen to `int32_t`, so a Java char 'A' arrives as 65.
      return int32_t{value.b};
    case 'C':
      return int32_t{value.c};
    case 'S':
      return int32_t{value.s};
    case 'I':
      return int32_t{value.i};
    case 'J':
      return int64_t{value.j};
    case 'F':
      return value.f;
    case 'D':
      return value.d;
    default:
      // The temporary owns the reference until FromJava returns; a handle made there takes its own
      // global reference.
      return FromJava(env, classes, Local<>(env, value.l));
  }
}

// A handle on an object or a class, behind the interface that `JavaObject` calls. Every access
// looks up its member again by name and arguments, and attaches the thread for that time if need
// be.
class JniObject final : public JavaTarget {
 public:
  /// `type` is the object's class or, for a handle on a class, that class itself.
  JniObject(JNIEnv* env, std::shared_ptr<ClassTable> classes, jobject object, const Type& type)
      : classes_(std::move(classes)), object_(env, object), type_(type) {
    env->GetJavaVM(&vm_);
    // FromJava passes an object with its class, WrapClass a class as both; sameness therefore
    // marks a class handle.
    is_class_ = env->IsSameObject(object, type.Class.Get());
  }

  void* RawObject() const override { return object_.Get(); }
  void* RawClass() override { return type_.Class.Get(); }

  JavaValue Access(JavaAccess access, std::string_view name, std::span<const JavaValue> arguments) override {
    // Declared before `owners`, so it is destroyed after them: local references must be freed
    // before the thread detaches.
    const ScopedEnv env(vm_);
    const Member& member = Find(env, access, name, arguments);

    constexpr size_t kUsualArguments = 6;
    // Sized up front because ToJava fills the slots in place; they keep new strings and arrays
    // alive until the call below is over.
    boost::container::small_vector<Local<>, kUsualArguments> owners(arguments.size());
    boost::container::small_vector<jvalue, kUsualArguments> values;
    for (size_t i = 0; i < arguments.size(); ++i)
      values.push_back(ToJava(env, arguments[i], *member.Parameters[i], owners[i]));

    const jobject target = member.IsStatic ? type_.Class.Get() : object_.Get();
    // Tested before the method case, because a constructor is called through a method id too. The
    // result is converted like any other, so constructing a java.lang.String gives a copied
    // string, not a handle.
    if (access == JavaAccess::Construct) {
      return TakeResult(env, classes_, 'L',
                        {.l = env->NewObjectA(type_.Class.AsClass(), member.Method, values.data())});
    }
    if (member.Method)
      return TakeResult(env, classes_, member.Result->Code, CallMethod(env, target, member, values.data()));
    // Only fields get this far: without an argument the field is read, with one it is written.
    if (values.empty()) return TakeResult(env, classes_, member.Result->Code, ReadField(env, target, member));
    WriteField(env, target, member, values.front());
    return {};
  }

 private:
  const Member& Find(JNIEnv* env, JavaAccess access, std::string_view name,
                     std::span<const JavaValue> arguments) const {
    using enum JavaAccess;
    const bool is_static = access == CallStatic || access == GetStatic || access == SetStatic;
    const MemberKind kind = access == Construct                      ? MemberKind::Constructor
                            : access == Call || access == CallStatic ? MemberKind::Method
                                                                     : MemberKind::Field;
    // A class handle holds the Class object, which is no instance of `type_`; passing it as the
    // target of an instance member would break JNI's rules.
    const bool lacks_instance = is_class_ && !is_static && access != Construct;
    const Member* member = lacks_instance
                               ? nullptr
                               : ChooseOverload(env, classes_->MembersOf(env, type_, kind, name), is_static, arguments);
    if (member) return *member;
    // Worded like Java's own errors; a missing constructor is reported as a NoSuchMethodError.
    throw JavaError(fmt::format("java.lang.NoSuch{}Error: {} has no {} {} that fits the call",
                                kind == MemberKind::Field ? "Field" : "Method", type_.Name,
                                is_static ? "static" : "non-static", name));
  }

  std::shared_ptr<ClassTable> classes_;
  Global object_;
  // Refers into the class table, which `classes_` keeps alive.
  const Type& type_;
  JavaVM* vm_ = nullptr;
  bool is_class_ = false;
};

/// The method that unboxes an instance of the class; empty if it is no box.
std::string_view UnboxerOf(std::string_view class_name) {
  static constexpr std::pair<std::string_view, std::string_view> kBoxes[] = {
      {"java.lang.Boolean", "booleanValue"}, {"java.lang.Byte", "byteValue"},    {"java.lang.Character", "charValue"},
      {"java.lang.Short", "shortValue"},     {"java.lang.Integer", "intValue"},  {"java.lang.Long", "longValue"},
      {"java.lang.Float", "floatValue"},     {"java.lang.Double", "doubleValue"}};
  // Names are compared whole, so subclasses and other number classes such as java.math.BigInteger
  // count as no box.
  for (const auto& [box, unboxer] : kBoxes) {
    if (box == class_name) return unboxer;
  }
  return {};
}

}  // namespace

JavaObject WrapClass(JNIEnv* env, const std::shared_ptr<ClassTable>& classes, jobject java_class) {
  // The same class goes in as object and as type, which is what makes this a class handle.
  return JavaObject(std::make_shared<JniObject>(env, classes, java_class, classes->TypeOf(env, java_class)));
}

JavaValue FromJava(JNIEnv* env, const std::shared_ptr<ClassTable>& classes, jobject object) {
  if (!object) return {};
  const Type& type = classes->TypeOf(env, Local<>(env, env->GetObjectClass(object)));
  if (type.Name == "java.lang.String") return ReadString(env, object);
  if (type.Element) {
    const char code = type.Element->Code;
    JavaValue::Array elements;
    for (jsize index = 0, size = env->GetArrayLength(static_cast<jarray>(object)); index < size; ++index) {
      // Arrays of arrays recurse through TakeResult, and each element's reference is freed before
      // the next is read.
      elements.push_back(TakeResult(env, classes, code, ReadElement(env, object, index, code)));
    }
    return elements;
  }
  const JavaObject handle(std::make_shared<JniObject>(env, classes, object, type));
  const std::string_view unboxer = UnboxerOf(type.Name);
  // A box is unboxed through its own handle: an Integer of 7 calls intValue, whose result code 'I'
  // gives an `int32_t` 7. The unboxers return primitives, so this does not recurse further.
  return unboxer.empty() ? JavaValue(handle) : handle.Call<JavaValue>(unboxer);
}

}  // namespace Tavimor::Android::Jni
