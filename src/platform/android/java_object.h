#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.h"

namespace Tavimor::Android {

/// A call into the Android side failed: Java threw, or it has no such class or member. The message begins with the Java
/// exception's class, as in "java.lang.ClassNotFoundException: com.example.Gone".
class JavaError : public Error {
 public:
  using Error::Error;
};

class JavaValue;

enum class JavaAccess { Call, CallStatic, Get, Set, GetStatic, SetStatic, Construct };

/// What stands behind a `JavaObject`: a JNI reference, or a stand-in.
class JavaTarget {
 public:
  virtual ~JavaTarget() = default;

  virtual JavaValue Access(JavaAccess access, std::string_view member, std::span<const JavaValue> arguments) = 0;
  virtual void* RawObject() const = 0;
  virtual void* RawClass() = 0;
};

/// A shared handle on a Java object or class, or null. Members are found by name and, among overloads, by the
/// arguments. Any thread may use one: a thread that the JVM does not know is attached for the length of the call.
///
/// Arguments are anything that makes a `JavaValue`; results are anything that `JavaValue::As` gives. Every failure,
/// using a null handle included, is a `JavaError`.
class JavaObject {
 public:
  JavaObject() = default;
  explicit JavaObject(std::shared_ptr<JavaTarget> target) : target_(std::move(target)) {}

  explicit operator bool() const { return target_ != nullptr; }

  /// Compares handles. Two results of the same Java object are two handles.
  bool operator==(const JavaObject&) const = default;

  template <typename Result = void, typename... Args>
  Result Call(std::string_view method, Args&&... arguments) const {
    return Access<Result>(JavaAccess::Call, method, std::forward<Args>(arguments)...);
  }

  /// The static members are those of this class, or of this object's class.
  template <typename Result = void, typename... Args>
  Result CallStatic(std::string_view method, Args&&... arguments) const {
    return Access<Result>(JavaAccess::CallStatic, method, std::forward<Args>(arguments)...);
  }

  template <typename Result>
  Result Get(std::string_view field) const {
    return Access<Result>(JavaAccess::Get, field);
  }

  template <typename Result>
  Result GetStatic(std::string_view field) const {
    return Access<Result>(JavaAccess::GetStatic, field);
  }

  void Set(std::string_view field, JavaValue value) const;
  void SetStatic(std::string_view field, JavaValue value) const;

  /// Makes an instance of this class.
  template <typename... Args>
  JavaObject New(Args&&... arguments) const {
    return Access<JavaObject>(JavaAccess::Construct, "<init>", std::forward<Args>(arguments)...);
  }

  /// The `jobject` and its `jclass`, valid while this handle is; null for a null handle.
  void* RawObject() const { return target_ ? target_->RawObject() : nullptr; }
  void* RawClass() const { return target_ ? target_->RawClass() : nullptr; }

  JavaTarget* Target() const { return target_.get(); }

 private:
  template <typename Result, typename... Args>
  Result Access(JavaAccess access, std::string_view member, Args&&... arguments) const;

  JavaValue AccessTarget(JavaAccess access, std::string_view member, std::span<const JavaValue> arguments) const;

  std::shared_ptr<JavaTarget> target_;
};

/// A value on its way to or from Java: null, a primitive, a string, an array or an object. Boxed primitives arrive as
/// primitives; `byte`, `short` and `char` arrive as `int32_t`.
class JavaValue {
 public:
  using Array = std::vector<JavaValue>;
  using Variant = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Array, JavaObject>;

  JavaValue() = default;
  JavaValue(std::nullptr_t) {}
  JavaValue(bool value) : value_(value) {}
  JavaValue(int32_t value) : value_(value) {}
  JavaValue(int64_t value) : value_(value) {}
  JavaValue(float value) : value_(value) {}
  JavaValue(double value) : value_(value) {}
  JavaValue(const char* text) : JavaValue(std::string(text)) {}
  JavaValue(std::string_view text) : JavaValue(std::string(text)) {}
  JavaValue(std::string text) : value_(std::move(text)) {}
  JavaValue(JavaObject object) : value_(object ? Variant(std::move(object)) : Variant()) {}

  template <typename T>
  JavaValue(const std::optional<T>& value) : JavaValue(value ? JavaValue(*value) : JavaValue()) {}

  /// One array, whose element type is that of the parameter that takes it.
  template <typename T>
  JavaValue(const std::vector<T>& elements) : value_(Array(elements.begin(), elements.end())) {}

  bool IsNull() const { return value_.index() == 0; }
  const Variant& Get() const { return value_; }

  /// The value as one of the variant's types, or a `std::optional` or `std::vector` of those. Null gives the type's
  /// default, so ask for an optional where null and "" differ. Another type gives `JavaError`.
  template <typename T>
  T As() const {
    if constexpr (std::is_void_v<T>) {
      return;
    } else if constexpr (std::is_same_v<T, JavaValue>) {
      return *this;
    } else if (IsNull()) {
      return T();
    } else if constexpr (requires(T optional) { optional.has_value(); }) {
      return As<typename T::value_type>();
    } else if constexpr (requires { requires std::is_same_v<T, std::vector<typename T::value_type>>; }) {
      T elements;
      for (const JavaValue& element : Held<Array>()) elements.push_back(element.As<typename T::value_type>());
      return elements;
    } else {
      return Held<T>();
    }
  }

 private:
  template <typename T>
  const T& Held() const {
    if (const T* held = std::get_if<T>(&value_)) return *held;
    throw JavaError("java.lang.ClassCastException: the value is not of the type that was asked for");
  }

  Variant value_;
};

template <typename Result, typename... Args>
Result JavaObject::Access(JavaAccess access, std::string_view member, Args&&... arguments) const {
  const std::array<JavaValue, sizeof...(Args)> values{JavaValue(std::forward<Args>(arguments))...};
  return AccessTarget(access, member, values).template As<Result>();
}

}  // namespace Tavimor::Android
