#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/encoding.h"
#include "base/enum.h"
#include "base/numbers.h"
#include "base/text.h"

namespace Tavimor::Services::Core::Rest {

/// What a call makes of a device that reports no network.
enum class OfflineCheck {
  /// It fails with "Network Unreachable", and nothing is sent.
  BeforeSending,
  /// It is sent anyway, and fails so only if sending does.
  AfterFailedSend,
  None,
};

/// An error status that a service describes.
struct DeclaredStatus {
  int Status = 0;
  /// A literal.
  std::string_view Message;
  /// Whether the body is the error model, or else plain text.
  bool HasErrorBody = true;
};

/// The text of a query value. An enum is its number unless it always travels by name, bytes are Base64, and a list is
/// its present items joined with ",".
template <typename T>
std::string ConvertToString(const T& value) {
  if constexpr (requires { value.has_value(); }) {
    return value ? ConvertToString(*value) : "";
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    return std::string(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (requires { JsonByName(value); }) {
    return EnumName(value);
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return NumberText(value);
  } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
    return ToBase64(std::string(value.begin(), value.end()));
  } else if constexpr (requires { value.begin(); }) {
    std::vector<std::string> items;
    for (const typename T::value_type& item : value) {
      if constexpr (requires { item.has_value(); }) {
        if (!item) continue;
      }
      items.push_back(ConvertToString(item));
    }
    return Join(items, ",");
  } else {
    return value.ToString();
  }
}

/// A path under a client's base URL, and the ways in which calls to it differ from the client's others. A bare path
/// converts to one: `Endpoint("/v1/Pay/Claim").With(OfflineCheck::BeforeSending)` is only for the exceptions.
struct Endpoint {
  Endpoint(const char* path);

  Endpoint With(OfflineCheck check) const;
  Endpoint With(DeclaredStatus status) const;
  /// A body that is an absent `optional` then fails the call with an `ArgumentError`, and is not sent as null.
  Endpoint RequiringBody() const;

  /// Appends a query parameter, unless it is absent.
  template <typename T>
  Endpoint Query(std::string_view name, const std::optional<T>& value) const {
    return value ? Query(name, ConvertToString(*value)) : *this;
  }
  Endpoint Query(std::string_view name, std::string_view text) const;

  std::string PathAndQuery;
  std::optional<OfflineCheck> Offline;
  std::vector<DeclaredStatus> Statuses;
  bool RequiresBody = false;
};

}  // namespace Tavimor::Services::Core::Rest
