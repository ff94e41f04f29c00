#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/event.h"
#include "sdkkit/agent/params.h"
#include "sdkkit/agent/sdk_agent.h"

namespace ViviRor::Agent {

/// The events through which the agents and the hub report what the Android side said; each names the agent that raised
/// it. Any thread may subscribe. Messages from the Android side arrive, and raise them, on the main thread.
class SdkCallback {
 public:
  using Sender = Ref<SdkAgent>;
  /// Empty when the agent could make nothing of the message.
  using Purchase = std::optional<ParamPay>;

  /// The channel's login payload, as it was sent.
  Event<std::string, Sender> onLogin;
  Event<SdkError, Sender> onLoginFail;
  Event<Sender> onLogout;
  Event<std::string, Sender> onSwitchUser;
  Event<std::string, Sender> onRecvRealName;
  /// The status, and the agent's uid.
  Event<std::string, std::optional<std::string>, Sender> onRealNameResult;
  Event<std::string, Sender> onAddition;
  Event<Purchase, PayState, Sender> onPay;
  Event<Purchase, Sender> onRestoreSuccess;
  /// The placement's id.
  Event<std::string, Sender> onAdShow, onAdClose, onAdComplete, onAdClick;
  Event<std::string> onScreenShotNoPermission;
  /// The picture's path.
  Event<std::string> onDetectScreenShot;
  /// The medium's URL.
  Event<std::string> onMediaChange;
  Event<std::string> onAudioFocus;
  Event<std::string> onSdkAccountIsNull;
  Event<std::string> onConfigurationChanged;
  Event<std::string> onDisAgreePrivacy;
  Event<std::string> onCancelUpdate;

  /// Filled by whoever owns the consent form. Main thread only.
  std::function<bool()> isUmpFormRequired;
  std::function<void()> showUmpPrivacyForm;

  bool IsUmpFormRequired() const { return isUmpFormRequired && isUmpFormRequired(); }
  void ShowUmpPrivacyForm() const {
    if (showUmpPrivacyForm) showUmpPrivacyForm();
  }

  void OnLogin(const std::string& payload, const Sender& agent) const { onLogin.Raise(payload, agent); }
  void OnLoginFail(const SdkError& error, const Sender& agent) const { onLoginFail.Raise(error, agent); }
  void OnLogout(const Sender& agent) const { onLogout.Raise(agent); }
  void OnSwitchUser(const std::string& payload, const Sender& agent) const { onSwitchUser.Raise(payload, agent); }
  void OnRealNameResult(const std::string& status, const std::optional<std::string>& uid, const Sender& agent) const {
    onRealNameResult.Raise(status, uid, agent);
  }
  void OnAddition(const std::string& status, const Sender& agent) const { onAddition.Raise(status, agent); }

  void OnPay(const Purchase& pay, PayState state, const Sender& agent) const { onPay.Raise(pay, state, agent); }
  void OnPaySuccess(const Purchase& pay, const Sender& agent) const { OnPay(pay, PayState::Success, agent); }
  void OnPayFail(const Purchase& pay, const Sender& agent) const { OnPay(pay, PayState::Fail, agent); }
  void OnPayCancel(const Purchase& pay, const Sender& agent) const { OnPay(pay, PayState::Cancel, agent); }
  void OnPayUnknown(const Purchase& pay, const Sender& agent) const { OnPay(pay, PayState::Unknown, agent); }
  void OnRestoreSuccess(const Purchase& pay, const Sender& agent) const { onRestoreSuccess.Raise(pay, agent); }

  void OnAdShow(const std::string& placement, const Sender& agent) const { onAdShow.Raise(placement, agent); }
  void OnAdClose(const std::string& placement, const Sender& agent) const { onAdClose.Raise(placement, agent); }
  void OnAdClick(const std::string& placement, const Sender& agent) const { onAdClick.Raise(placement, agent); }
  void OnAdComplete(const std::string& placement, const Sender& agent) const { onAdComplete.Raise(placement, agent); }

  void OnScreenShotNoPermission(const std::string& text) const { onScreenShotNoPermission.Raise(text); }
  void OnDetectScreenShot(const std::string& path) const { onDetectScreenShot.Raise(path); }
  void OnMediaChange(const std::string& url) const { onMediaChange.Raise(url); }
  void OnAudioFocus(const std::string& text) const { onAudioFocus.Raise(text); }
  void OnSdkAccountIsNull(const std::string& text) const { onSdkAccountIsNull.Raise(text); }
  void OnConfigurationChanged(const std::string& text) const { onConfigurationChanged.Raise(text); }
  void OnDisAgreePrivacy(const std::string& text) const { onDisAgreePrivacy.Raise(text); }
  void OnCancelUpdate(const std::string& text) const { onCancelUpdate.Raise(text); }
};

}  // namespace ViviRor::Agent
