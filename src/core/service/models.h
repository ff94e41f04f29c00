#pragma once

#include <optional>
#include <string>

#include "base/guid.h"
#include "base/json/fields.h"

namespace Tavimor::Services::Core {

/// Whom a distro lets in at present, and what the others are told.
struct DistroSetting {
  bool AllowLogin = true;
  std::optional<std::string> LoginDenyMessage;
  bool AllowNewPlayer = true;
  std::optional<std::string> NewPlayerDenyMessage;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("allowLogin", &DistroSetting::AllowLogin),
                        Json::Field("loginDenyMessage", &DistroSetting::LoginDenyMessage).NotNull(),
                        Json::Field("allowNewPlayer", &DistroSetting::AllowNewPlayer),
                        Json::Field("newPlayerDenyMessage", &DistroSetting::NewPlayerDenyMessage).NotNull());
  }
};

/// What a gift code was exchanged for.
struct GiftInfo {
  Tavimor::Guid Guid;
  std::string PayLoad;
};

struct ExchangeGiftCodeError {
  std::string Message;
  /// The service's error code or else the HTTP status; 510 for a refused certificate and 300 for anything unknown.
  int StatusCode = 0;

  bool operator==(const ExchangeGiftCodeError&) const = default;
};

/// For the game's own use: the core takes its DNS switch from the build configuration.
struct TavimorServiceCoreOptions {
  bool EnableCustomDNSResolver = false;
};

}  // namespace Tavimor::Services::Core
