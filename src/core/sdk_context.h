#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Tavimor::Http {
class Client;
class Headers;
}  // namespace Tavimor::Http

namespace Tavimor::Services::Core {

/// Who is calling the back-end: the build, the device, the language and the session. Once it is bound to the shared
/// HTTP client, each change reaches that client's default headers in one step. Usable from any thread.
///
/// A setter throws `ArgumentError`, and changes nothing, for a text with CR, LF or NUL.
class SdkContext {
 public:
  static constexpr std::string_view kSdkVersion = "1.19.20.0";

  /// A context for this device, bound to no client yet.
  static std::shared_ptr<SdkContext> From(std::string distroId, std::string gameLang, std::string version,
                                          std::string gameId);

  /// Binds `client`, adds the context's headers to its defaults, and returns it.
  std::shared_ptr<Http::Client> PrepareHttpClient(std::shared_ptr<Http::Client> client);

  std::string DistroId() const { return Get(kDistroId); }
  void SetDistroId(std::string value) { Set(kDistroId, std::move(value)); }
  std::string UniqueId() const { return Get(kUniqueId); }
  void SetUniqueId(std::string value) { Set(kUniqueId, std::move(value)); }
  std::string Locale() const { return Get(kLocale); }
  void SetLocale(std::string value) { Set(kLocale, std::move(value)); }
  std::string GameVersion() const { return Get(kGameVersion); }
  void SetGameVersion(std::string value) { Set(kGameVersion, std::move(value)); }
  std::string GameId() const { return Get(kGameId); }
  void SetGameId(std::string value) { Set(kGameId, std::move(value)); }
  std::string SDKVersion() const { return Get(kVersion); }
  void SetSDKVersion(std::string value) { Set(kVersion, std::move(value)); }
  /// The name or number of a `ClientLanguage` also leads "Accept-Language".
  std::string GameLang() const { return Get(kGameLang); }
  void SetGameLang(std::string value) { Set(kGameLang, std::move(value)); }
  /// The bearer token; empty while nobody is signed in.
  std::string Token() const { return Get(kToken); }
  void SetToken(std::string value) { Set(kToken, std::move(value)); }

 private:
  enum Field { kDistroId, kUniqueId, kLocale, kGameVersion, kGameLang, kGameId, kVersion, kToken, kFieldCount };

  static void Replace(Http::Headers& headers, Field field, const std::string& value);
  std::string Get(Field field) const;
  void Set(Field field, std::string value);

  mutable std::mutex mutex_;
  std::array<std::string, kFieldCount> values_;
  std::shared_ptr<Http::Client> client_;
};

}  // namespace Tavimor::Services::Core
