#include "core/sdk_context.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"
#include "core/libs/client_language.h"
#include "core/native_adapter.h"
#include "platform/device/device.h"
#include "platform/http/client.h"

namespace Tavimor::Services::Core {
namespace {

using namespace Libs::Localization;

/// In the order of `SdkContext::Field`.
constexpr std::string_view kHeaderNames[] = {"x-distro-id", "x-unique-id", "x-locale",      "x-game-version",
                                             "x-game-lang", "x-game-id",   "x-sdk-version", "Authorization"};

std::string WithRegion(std::string_view language, const DeviceInfo& device) {
  return fmt::format("{}-{}", language, device.Region());
}

std::string DeviceLocale(const DeviceInfo& device) { return WithRegion(device.LanguageCode(), device); }

/// An entry with an empty part, as on a device without a region, is no language range and is left out.
void Accept(Http::Headers& headers, std::string_view range) {
  if (std::ranges::none_of(Split(range, "-"), IsBlank)) headers.Add("Accept-Language", range);
}

void RebuildAcceptLanguage(Http::Headers& headers, std::string_view gameLang) {
  const DeviceInfo device = Device::Instance().Info();
  const std::optional<ClientLanguage> language = ParseEnum<ClientLanguage>(gameLang);
  headers.Remove("Accept-Language");
  for (const auto& id : LanguageIdTransformer::ClientLanguageToLanguageId)
    if (id.Language == language) Accept(headers, id.TakesRegion ? WithRegion(id.Tag, device) : id.Tag);
  Accept(headers, DeviceLocale(device));
}

}  // namespace

std::shared_ptr<SdkContext> SdkContext::From(std::string distroId, std::string gameLang, std::string version,
                                             std::string gameId) {
  auto context = std::make_shared<SdkContext>();
  context->SetGameLang(std::move(gameLang));
  context->SetLocale(DeviceLocale(Device::Instance().Info()));
  context->SetDistroId(std::move(distroId));
  context->SetUniqueId(NativeAdapter::GetUniqueId());
  context->SetSDKVersion(std::string(kSdkVersion));
  context->SetGameVersion(std::move(version));
  context->SetGameId(std::move(gameId));
  return context;
}

std::shared_ptr<Http::Client> SdkContext::PrepareHttpClient(std::shared_ptr<Http::Client> client) {
  const std::lock_guard lock(mutex_);
  client->EditDefaultHeaders([this](Http::Headers& headers) {
    for (int field = 0; field < kToken; ++field) headers.Add(kHeaderNames[field], values_[field]);
    for (const Field field : {kGameLang, kToken}) Replace(headers, field, values_[field]);
  });
  return client_ = std::move(client);
}

void SdkContext::Replace(Http::Headers& headers, Field field, const std::string& value) {
  const std::string_view name = kHeaderNames[field];
  if (field == kToken) return value.empty() ? headers.Remove(name) : headers.Set(name, "Bearer " + value);
  if (field == kGameLang) RebuildAcceptLanguage(headers, value);
  headers.Set(name, value);
}

std::string SdkContext::Get(Field field) const {
  const std::lock_guard lock(mutex_);
  return values_[field];
}

void SdkContext::Set(Field field, std::string value) {
  Http::Headers().Add(kHeaderNames[field], value);  // refuses now what could not be sent after binding
  const std::lock_guard lock(mutex_);
  if (client_) client_->EditDefaultHeaders([&](Http::Headers& headers) { Replace(headers, field, value); });
  values_[field] = std::move(value);
}

}  // namespace Tavimor::Services::Core
