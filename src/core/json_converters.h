#pragma once

#include "base/json/common.h"

// What a client adds to its serializer settings, as its back-end expects.
namespace Tavimor::Services::Core {

/// Writes 64-bit integers as strings, for peers that would round them.
struct LongToStringConverter {
  static constexpr void AddTo(Json::Options& settings) { settings.Int64AsString = true; }
};

using ValueToStringConverter = LongToStringConverter;

/// Reads maps keyed by an enum or an integer strictly: two keys that mean the same are an error.
struct NumericDictionaryConverter {
  static constexpr void AddTo(Json::Options& settings) { settings.UniqueNumericKeys = true; }
};

}  // namespace Tavimor::Services::Core
