/*
 * Makes the runtime's one service facade and changes the settings that its clients share.
 * Bootstrapping builds the object only when the runtime has none, then initialises its core, and
 * GetSdk finds the same object from then on. The core comes first, since the HTTP client is
 * prepared from it, and the integrations are handed that client in turn.
 */
#include "boot/service/tavimor_service.h"

#include "base/async/waits.h"
#include "boot/game_config.h"
#include "core/json_converters.h"
#include "core/rpc/rpc_client.h"
#include "core/service/config_manager.h"
#include "ops/privacy/privacy_view_manager.h"
#include "platform/device/device.h"
#include "platform/http/client.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/localization_table.h"
#include "sdkkit/config/sdk_config_manager.h"

namespace Generated::TavimorSdkClient {

// Members are initialised in the order in which the class declares them, not in the order written
// here. Core reads Endpoint and Config, and _httpClient reads Core, so those declarations must
// keep their order.
TavimorService::TavimorService(std::string endpoint, std::shared_ptr<ViviRor::Config::GameConfig> config,
                               std::string language)
    : Endpoint(std::move(endpoint)),
      Config(std::move(config)),
      Core(std::make_shared<Services::Core::TavimorServiceCore>(Endpoint, std::move(language), Config)),
      _httpClient(Core->Context->PrepareHttpClient(Core->HttpClient())),
      _realNameGateWay(Runtime::Current().Settings().RealNameGateway) {
  _httpClient->SetTimeout(kRequestTimeout);
  RPC::RPCClient::InstallGlobalStrictTavimorCertificateValidation();
}

Task<std::shared_ptr<TavimorService>> TavimorService::Bootstrap(SystemLanguage language) {
  return BootstrapFrom(ViviRor::Config::SdkConfigManager::gameConfig, language);
}

Task<std::shared_ptr<TavimorService>> TavimorService::Bootstrap(std::string src, SystemLanguage language) {
  // The lambda owns the text. It is called only when there is no facade yet, so on a later call
  // `src` is not even read.
  return BootstrapFrom([src = std::move(src)] { return Services::Core::ConfigManager::From(src); }, language);
}

Task<std::shared_ptr<TavimorService>> TavimorService::BootstrapFrom(ConfigSource config, SystemLanguage language) {
  Runtime& runtime = Runtime::Current();
  if (!runtime.Find<TavimorService>()) {
    // The constructor is private, so std::make_shared cannot reach it.
    runtime.Provide<TavimorService>(std::shared_ptr<TavimorService>(
        new TavimorService(Boot::GameBuildConfig::EndPoint(), config(), EnumName(language))));
  }

  // A share of its own keeps the facade alive through the wait below.
  const std::shared_ptr<TavimorService> sdk = GetSdk().shared_from_this();
  // True on the first call, and after an initialisation that ended in an exception. The task is
  // kept in the member so that a later call can see how it went.
  if (!sdk->initialization_ || sdk->initialization_.Exception()) {
    sdk->initialization_ = sdk->Core->EnsureInitialized();
    co_await ObserveOnMainThread(sdk->initialization_);
  }
  co_return sdk;
}

TavimorService& TavimorService::GetSdk() {
  if (auto* sdk = Runtime::Current().Find<TavimorService>()) return *sdk;
  constexpr const char* kNotBootstrapped = "先调用初始化";
  Log::Error(kNotBootstrapped);
  throw InvalidOperationError(kNotBootstrapped);
}

void TavimorService::AddEssentialConverters(Json::Options& settings) {
  Services::Core::LongToStringConverter::AddTo(settings);
  Services::Core::NumericDictionaryConverter::AddTo(settings);
}

TavimorService& TavimorService::SwitchCoreLanguage(SystemLanguage language) {
  Core->Context->SetGameLang(EnumName(language));

  LocalizationTable& table = LocalizationTable::Instance();
  // The table knows simplified Chinese as Chinese, while the core above gets the language
  // unchanged. A language that the table lacks gives way to the device's, so the windows can then
  // differ from the requests.
  const std::string shown =
      EnumName(language == SystemLanguage::ChineseSimplified ? SystemLanguage::Chinese : language);
  table.SetCurrentLanguage(table.HasLanguage(shown) ? shown : EnumName(Device::Instance().Info().Language));
  return *this;
}

void TavimorService::AddContext(std::string_view name, std::string_view value) {
  // In one step, so that no request goes out without the header. A refused value still ends the earlier one.
  try {
    _httpClient->EditDefaultHeaders([&](Http::Headers& headers) { headers.Set(name, value); });
  } catch (const ArgumentError&) {
    _httpClient->EditDefaultHeaders([&](Http::Headers& headers) { headers.Remove(name); });
    throw;
  }
}

TavimorService& TavimorService::AddAgreementIntegration() {
  Agreement = std::make_shared<Tavimor::Agreement::V1::AgreementClient>(Endpoint, _httpClient);
  // The manager is a singleton with a client pointer of its own, so a repeated call has to hand it
  // the new client as well.
  Privacy::PrivacyViewManager& privacy = Privacy::PrivacyViewManager::Instance();
  privacy.agreementClient = Agreement;
  privacy.SetWebClient(Core->WebViewClient);
  return *this;
}

}  // namespace Generated::TavimorSdkClient
