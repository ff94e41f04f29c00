#pragma once

#include <string>

namespace Tavimor::Privacy {

/// How the consent's start-up ended, or what the player last chose.
struct PrivacyResult {
  bool isOK = false;
  /// A note, or the error's text.
  std::string extra;

  bool operator==(const PrivacyResult&) const = default;
};

}  // namespace Tavimor::Privacy
