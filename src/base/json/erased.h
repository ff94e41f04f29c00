#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "base/json/common.h"
#include "base/json/fields.h"

// References to values whose type only the caller knows, for virtual functions and for logic that is compiled once.
// A source that makes one includes `json.h`. Neither may outlive its value.
namespace Tavimor::Json {

/// A value to be written.
class Source {
 public:
  template <typename T>
  Source(const T& value)
      : value_(&value),
        write_([](Writer& writer, const void* from) { Converter<T>::Write(writer, *static_cast<const T*>(from)); }) {}

  std::string Write(const Options& options = {}) const;

 private:
  const void* value_;
  void (*write_)(Writer&, const void*);
};

/// A value to be filled.
class Target {
 public:
  template <typename T>
    requires(!std::is_same_v<T, Target>)
  explicit Target(T& value)
      : value_(&value),
        read_([](const Node& node, void* into) { Converter<T>::Read(node, *static_cast<T*>(into)); }),
        type_(&typeid(T)),
        can_be_absent_(requires { value.reset(); }) {}

  const std::type_info& Type() const { return *type_; }

  void Read(const Node& node) const { read_(node, value_); }
  /// As `ReadInto`.
  void Read(std::string_view text, const Options& options = {}) const;

 private:
  void* value_;
  void (*read_)(const Node&, void*);
  const std::type_info* type_;
  bool can_be_absent_;
};

}  // namespace Tavimor::Json
