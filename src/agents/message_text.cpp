/*
 * Reads JSON members and integers out of message text, throwing where the text does not have the
 * required form.
 */
#include "agents/message_text.h"

#include "base/numbers.h"

namespace ViviRor::Agent {

// Moves the object out of the temporary value, so the result owns its members after that value is
// gone.
Json::Object ParseObject(std::string_view json) { return std::move(Json::Parse(json).AsObject()); }

std::optional<std::string> MemberText(const Json::Object& object, std::string_view key) {
  const Json::Value* member = object.Find(key);
  if (!member || member->IsNull()) return std::nullopt;
  return member->ToString();
}

int32_t RequireInteger(std::string_view text) {
  if (const auto number = ParseInteger(text)) return *number;
  throw FormatError("\"" + std::string(text) + "\" is not a 32-bit integer.");
}

}  // namespace ViviRor::Agent
