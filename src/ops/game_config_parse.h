#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/value.h"

/// The packed build configuration as plain JSON, for the game's logic; the SDK itself asks `SdkConfigManager`. Unlike
/// that, this also finds the file under its old name. It blocks while it reads, and belongs to the main thread.
namespace Tavimor::GameConfigParse {

std::filesystem::path GameConfigPath();
std::filesystem::path GameConfigPathOld();

/// Loads the file unless that is done. Null, with a warning, when there is none; throws when it cannot be read.
const Json::Value* gameConfigJObject();

/// Whether the distro asks for the privacy consent. False when the configuration does not say.
bool GetPrivacySwitch();

/// A file of the package that cannot be read is logged, and is empty. Any other throws `IoError`.
std::string ReadFile(const std::filesystem::path& path);
/// With the build's configuration key. Throws `CryptoError`.
std::string Decrypt(std::optional<std::string_view> ciphertext);
std::string DecryptXor(std::string_view cypherText, std::string_view password);

inline std::string GetDistroId() { return {}; }
inline std::string GetPrivacyGateWay() { return {}; }

}  // namespace Tavimor::GameConfigParse
