#include "platform/mqtt/protocol.h"

#include <fmt/format.h>

#include "base/text.h"

namespace Tavimor::Mqtt {
namespace {

bool HasWildcard(std::string_view text) { return text.find_first_of("+#") != std::string_view::npos; }

void ValidateText(std::string_view topic) {
  if (topic.empty()) throw ArgumentError("A topic must not be empty.");
  if (topic.size() > UINT16_MAX) throw ArgumentError("A topic must not be longer than 65,535 bytes.");
  if (topic.find('\0') != std::string_view::npos || ReplaceInvalidUtf8(topic) != topic) {
    throw ArgumentError("A topic must be UTF-8 without NUL.");
  }
}

}  // namespace

PacketTooLargeError::PacketTooLargeError(size_t size, uint32_t limit)
    : Error(fmt::format("The packet of {} bytes is larger than the broker's maximum packet size of {} bytes.", size,
                        limit)),
      size_(size),
      limit_(limit) {}

void ValidateTopicName(std::string_view topic) {
  ValidateText(topic);
  if (HasWildcard(topic)) throw ArgumentError("The topic of a message must not hold '+' or '#'.");
}

void ValidateTopicFilter(std::string_view filter) {
  ValidateText(filter);
  const std::vector<std::string> levels = Split(filter, "/");
  for (const std::string& level : levels) {
    const bool stands_alone = level == "+" || (level == "#" && &level == &levels.back());
    if (HasWildcard(level) && !stands_alone) {
      throw ArgumentError("In a topic filter '+' must be a whole level, and '#' the whole last level.");
    }
  }
}

}  // namespace Tavimor::Mqtt
