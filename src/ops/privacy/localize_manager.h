#pragma once

#include <string>
#include <string_view>

namespace Tavimor::Common::Utils {

struct TextNode {
  std::string_view zh, en, vi;
};

/// The built-in texts of the privacy module's error windows, which must show before anything is loaded. Usable from any
/// thread.
class LocalizeManager {
 public:
  /// Those that end in a colon are followed by an error code.
  enum TextId : int {
    kNetworkError = 1,
    kBack = 2,
    kWarning = 3,
    kExit = 4,
    kError = 5,
    kRetry = 6,
    kPrivacyConfigBroken = 7,
    kGameConfigBroken = 8,
    kPrivacyTimeout = 12,
    kPrivacyApiFailed = 13,
    kPrivacyApiUnknownError = 14,
    kCertificateRefused = 15,
  };

  static LocalizeManager& Instance();

  /// In the device's language, or else in English. An unknown id is logged and gives the empty text.
  std::string GetLocalTextById(int id) const;
  /// The device's region.
  std::string GetLocalArea() const;
};

}  // namespace Tavimor::Common::Utils
