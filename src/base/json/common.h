#pragma once

#include <cstdint>

#include "base/error.h"

namespace Tavimor::Json {

enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };

/// Arrays and objects nest no deeper than this, read or written.
inline constexpr int kMaxDepth = 128;

/// The ways in which one peer's or file's JSON differs from another's.
struct Options {
  /// Writes one member a line, two spaces a level.
  bool Indented = false;
  /// Writes `int64_t` values of records, lists and maps as strings. Both forms are always read.
  bool Int64AsString = false;
  /// Leaves out every absent field, as if each were marked `OmitAbsent()`.
  bool OmitAbsent = false;
  /// Refuses a map that names one enum or integer key twice, as "a" and "A" do. Otherwise the later entry wins.
  bool UniqueNumericKeys = false;
};

inline constexpr Options kIndented{.Indented = true};

/// The base of both kinds of JSON failure.
class JsonError : public FormatError {
 public:
  using FormatError::FormatError;
};

/// The text is not JSON. The message names the line and the column.
class SyntaxError : public JsonError {
 public:
  using JsonError::JsonError;
};

/// The JSON does not fit the type that was asked for. The message names the place and never the value, which may be a
/// secret.
class MappingError : public JsonError {
 public:
  using JsonError::JsonError;
};

}  // namespace Tavimor::Json
