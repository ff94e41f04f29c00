#include "core/service/service_core.h"

#include <algorithm>

#include "core/sdk_http_client.h"
#include "core/service/agent_adaptor.h"

namespace Tavimor::Services::Core {
namespace {

using ViviRor::Config::DistroInfo;
using Policy = RPC::CertificateValidationPolicy;

std::shared_ptr<Webview::WebViewClient> MakeWebView(const DistroInfo& distro) {
  using Webview::GameOrientation;
  using Webview::WebViewClient;

  const ScreenInfo screen = Device::Instance().Screen();
  WebViewClient::SetGameOrientationAndSize(
      WebViewClient::IsLandscape(screen.Orientation) ? GameOrientation::LandscapeAuto : GameOrientation::PortraitAuto,
      std::max(screen.Width, screen.Height), std::min(screen.Width, screen.Height));

  std::string userAgent = " Tvwv/1.0.1";
  if (distro.AdditionalRules && distro.AdditionalRules->UseComplexPasswordCheck) userAgent += " ComplexPassword";
  return std::make_shared<WebViewClient>(
      Webview::WebviewSetting{.OpenPdns = distro.BuildConfig.usePDns, .UserAgent = std::move(userAgent)});
}

/// A build can choose among the policies that validate, and cannot turn validation off.
Policy CertificatePolicyOf(const DistroInfo& distro) {
  const std::string* name = distro.BuildConfig.appParams.Find("CAPolicy");
  const std::optional<Policy> policy = name ? ParseEnum<Policy>(*name) : std::nullopt;
  if (policy != Policy::Loose && policy != Policy::ValidateTavimorHosts) return Policy::ValidateTavimorHosts;
  Log::Info("caPolicy:{}", EnumName(*policy));
  return *policy;
}

}  // namespace

TavimorServiceCore::TavimorServiceCore(std::string endpoint, std::string language,
                                       std::shared_ptr<ViviRor::Config::GameConfig> config)
    : Endpoint(std::move(endpoint)), GameConfig(std::move(config)) {
  if (!GameConfig) throw ArgumentError("The service core needs a game configuration.");
  const DistroInfo& distro = GameConfig->Distro;
  std::string version = GameConfig->Version.empty() ? Device::Instance().Info().AppVersion : GameConfig->Version;

  Context = SdkContext::From(distro.Id, std::move(language), std::move(version), GameConfig->Id);
  AgentAdaptor = std::make_shared<Core::AgentAdaptor>();
  Cache = std::make_shared<Libs::SdkCache>(GameConfig->Id);
  Libs::InstallDefaultAgents();
  WebViewClient = MakeWebView(distro);
  WebViewClient->OnJSMessageReceived.Add(OnJsMessageReceived);
  Client = std::make_shared<TavimorSdkHttpClient>(Endpoint, distro.BuildConfig.usePDns, CertificatePolicyOf(distro));
}

Task<> TavimorServiceCore::EnsureInitialized() {
  co_await AgentAdaptor->EnsureInitialized();

  DistroInfo& distro = GameConfig->Distro;
  if (!distro.IsBlendDistro()) co_return;
  if (const auto* subDistro = distro.SubDistroInfos.Find(AgentAdaptor->AgentHub->callGetChannelId())) {
    Context->SetDistroId(subDistro->Id);
    distro.Id = subDistro->Id;
  }
}

void TavimorServiceCore::OnJsMessageReceived(Webview::WebViewClient& webView,
                                             const Webview::WebViewClient::JSMessage& message) {
  if (message.Path != "close") return;
  Log::Info("received close webview message");
  webView.Close();
}

std::shared_ptr<Http::Client> TavimorServiceCore::HttpClient() const { return Client->Client.AsHttpClient(); }

std::shared_ptr<Announcement::V1::AnnouncementClient> TavimorServiceCore::GetAnnouncementClient() {
  return Announcement.GetOrCreate(HttpClient());
}

std::shared_ptr<Configurator::V1::ConfiguratorClient> TavimorServiceCore::GetConfiguratorClient() {
  return Configurator.GetOrCreate(HttpClient());
}

std::shared_ptr<GiftCode::V1::GiftCodeClient> TavimorServiceCore::GetGiftCodeClient() {
  return GiftCode.GetOrCreate(HttpClient());
}

std::shared_ptr<Questionnaire::V1::QuestionnaireClient> TavimorServiceCore::GetQuestionnaireClient() {
  return Questionnaire.GetOrCreate(HttpClient());
}

std::shared_ptr<ServerTime::V1::TimeClient> TavimorServiceCore::GetTimeClient() {
  return Time.GetOrCreate(HttpClient());
}

}  // namespace Tavimor::Services::Core
