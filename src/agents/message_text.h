#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "sdkkit/common.h"

// Reading the texts that the Android side and the configuration hand to the channel agents.
namespace ViviRor::Agent {

/// Stands in the log for a secret.
inline constexpr std::string_view kMasked = "***";

/// Throws `Json::JsonError` unless the text is a JSON object.
Json::Object ParseObject(std::string_view json);

/// A string's own text, and the JSON of any other value. Nothing for a member that is missing or null.
std::optional<std::string> MemberText(const Json::Object& object, std::string_view key);

/// Throws `FormatError` unless the text is a decimal 32-bit integer.
int32_t RequireInteger(std::string_view text);

}  // namespace ViviRor::Agent
