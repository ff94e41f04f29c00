// `AccountSdk`'s pages of the web account portal: binding an e-mail address, and deleting the account.

#include <vector>

#include "accounts/sdk/account_sdk.h"
#include "base/json/value.h"
#include "base/url.h"
#include "core/service/service_core.h"
#include "platform/http/client.h"
#include "platform/runtime/build_settings.h"
#include "sdkkit/crypt/crypt_util.h"

namespace Tavimor::Services::Accounts {
namespace {

using Webview::WebViewClient;
using Message = WebViewClient::JSMessage;

std::string PortalOf(const Core::TavimorServiceCore& core) {
  const BuildSettings& settings = Runtime::Current().Settings();
  const std::string host = Url::Parse(core.HttpClient()->BaseAddress()).value_or(Url()).Host;
  const bool isTest = !settings.TestDomainSuffix.empty() && host.ends_with(settings.TestDomainSuffix);
  return isTest ? settings.TestAccountPortalUrl : settings.AccountPortalUrl;
}

/// The inside of a script's string literal, from which no text can break out.
std::string EscapeForScript(std::string_view text) {
  std::string escaped;
  for (const char16_t unit : ToUtf16(text)) {
    const bool plain = unit >= ' ' && unit <= '~' && !Contains(R"(\'"<>)", std::string(1, static_cast<char>(unit)));
    escaped += plain ? std::string(1, static_cast<char>(unit)) : fmt::format("\\u{:04x}", static_cast<unsigned>(unit));
  }
  return escaped;
}

/// A page of the portal in the core's web view, which keeps it alive until the page closes. The view may follow links
/// and redirects anywhere, so only a document of the portal's origin gets the session token, or is listened to.
class PortalPage : public std::enable_shared_from_this<PortalPage> {
 public:
  virtual ~PortalPage() = default;

  void Open(std::string_view path) {
    const Core::TavimorServiceCore& core = *manager_.Core;
    const std::string address =
        fmt::format("{}/loading?redirectTo={}?distroId={}", portal_, path, core.Context->DistroId());
    const Webview::OverrideWebviewSetting setting{.OpenPdns = manager_.Config->Distro.BuildConfig.usePDns,
                                                  .WebviewOrientation = Webview::WebviewOrientation::Portrait,
                                                  .IsFade = true,
                                                  .IsShowToolBar = true};
    if (view_.ShowOrCreateWebview(address, setting)) Listen();
  }

 protected:
  virtual void OnLoaded(const std::string& load) = 0;
  virtual void OnMessage(const Message& message) = 0;
  virtual void OnClosed() {}

  void RunCookieScript() const {
    const std::string statement = "document.cookie = 'session=" + EscapeForScript(token_) + "; path=/';";
    view_.EvaluateJavaScript("!document ? window.onload = function() { " + statement + " } : " + statement,
                             [token = token_](WebViewClient&, const WebViewClient::JSEvaluateResult& result) {
                               if (!result.IsOk) return Log::Info("执行 JS 失败");
                               // The script's value is the cookie itself.
                               Log::Info("执行 JS 成功 {} {}", result.ResultCode,
                                         ReplaceAll(result.Extra, token, "***"));
                             });
  }

  AccountStateManager& manager_ = AccountStateManager::Instance();

 private:
  void Listen() {
    const auto self = shared_from_this();
    handlers_.push_back(view_.OnPageLoadFinish.Subscribe([self](WebViewClient&, int status, const std::string& url) {
      if (self->ShowsPortal()) self->OnLoaded(fmt::format("WebViewClient ,statusCode:{} url:{}", status, url));
    }));
    handlers_.push_back(view_.OnJSMessageReceived.Subscribe([self](WebViewClient&, const Message& message) {
      if (self->ShowsPortal()) self->Receive(message);
    }));
    handlers_.push_back(view_.OnClosed.Subscribe([self](WebViewClient&) {
      self->handlers_.clear();
      self->OnClosed();
    }));
  }

  bool ShowsPortal() const {
    const std::optional<Url> loaded = Url::Parse(view_.LoadedUrl()), portal = Url::Parse(portal_);
    return loaded && portal && loaded->Origin() == portal->Origin();
  }

  void Receive(const Message& message) {
    if (message.Path != "refresh-token") return OnMessage(message);
    Log::Info("received refresh-token message, login again");
    RunCookieScript();
  }

  WebViewClient& view_ = *manager_.Core->WebViewClient;
  const std::string portal_ = PortalOf(*manager_.Core);
  const std::string token_ = manager_.Core->Context->Token();
  std::vector<Subscription> handlers_;
};

class BindEmailPage final : public PortalPage {
  static constexpr const char* kBound = "0";
  static constexpr const char* kFailed = "1";
  static constexpr const char* kNoAnswer = "2";

  void OnLoaded(const std::string& load) override {
    if (std::exchange(has_cookie_, true)) return;
    Log::Info("webview load finish {}", load);
    RunCookieScript();
  }

  void OnMessage(const Message& message) override {
    namespace CryptUtil = ViviRor::Util::CryptUtil;
    const std::string action = message.Path == "send-message" ? message.Args.ValueOr("action-name", "") : "";
    const bool bound = action == "bind-email-success";
    if (!bound && action != "bind-email-failure") return;

    state_ = bound ? kBound : kFailed;
    data_ = CryptUtil::DecodeBase64(CryptUtil::ConvertBase64URL2Base64(message.Args.ValueOr("data", ""))).value_or("");
    if (!bound) return;
    if (!data_.empty()) AdoptEmail();
    SdkEvents::BindEmail(state_, data_);
  }

  void OnClosed() override {
    if (state_ != kBound) SdkEvents::BindEmail(state_, data_);
  }

  void AdoptEmail() const {
    try {
      const Json::Value details = Json::Parse(data_);
      if (const Json::Value& email = details["email"]; !email.IsNull()) manager_.State->User.Email = email.AsString();
    } catch (const Json::SyntaxError& error) {
      Log::Error("JSON 格式错误: {}", error.what());
    } catch (const Json::MappingError& error) {
      Log::Error("发生错误: {}", error.what());
    }
  }

  bool has_cookie_ = false;
  std::string state_ = kNoAnswer;
  std::string data_ = "Cancel";
};

class DeletionPage final : public PortalPage {
  void OnLoaded(const std::string& load) override {
    Log::Info("webview loaq finish {}", load);
    RunCookieScript();
  }

  void OnMessage(const Message& message) override {
    if (message.Path != "logoff-finished") return;
    Log::Info("received logoff-finished message, logout");
    manager_.Logout();
  }
};

}  // namespace

void AccountSdk::BindEmail() const { std::make_shared<BindEmailPage>()->Open("/bind-email"); }

void AccountSdk::LogOff() const { std::make_shared<DeletionPage>()->Open("/new-logoff-account"); }

std::string AccountSdk::GetLogOffURL() { return Runtime::Current().Settings().AccountPortalUrl + "/logoff-account"; }

}  // namespace Tavimor::Services::Accounts
