#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdkkit/agent/sdk_agent.h"

namespace ViviRor::Agent {

/// The role that signs the user in through a channel's account SDK, and reports through `SdkCallback`. By itself it
/// never answers a login, and confirms a logout at once. Main thread only.
class BaseAccountAgent : public SdkAgent {
 public:
  BaseAccountAgent();

  std::optional<std::string> uid;
  std::optional<std::string> token;
  virtual bool sdkLogin() const { return uid && !uid->empty(); }

  virtual void callLogin(const std::string& /*extra*/) {}
  /// The account service has accepted the sign-in.
  virtual void callLoginConfirmSuccess(const std::string& /*extra*/) {}
  virtual void callLogout(const std::string& extra) { recvLogout(extra); }
  virtual void callSwitchUser(const std::string& /*extra*/) {}
  virtual void callVisitorBindAccount(const std::string& /*extra*/) {}
  virtual void callShowAccountSetting(const std::string& /*extra*/) {}
  virtual void callRealNameAuth() {}
  virtual void callRequestRealName() {}

  virtual void recvLogin(const std::string& arg);
  virtual void recvLoginFail(const std::string& arg);
  /// Empties the hub's `userInfo` before it raises `onLogout`.
  virtual void recvLogout(const std::string& arg);
  virtual void recvSwitchUser(const std::string& arg);
  virtual void recvRealNameResult(const std::string& /*arg*/) {}
  virtual void recvAddition(const std::string& /*arg*/) {}
};

/// Forwards each call to the linked account agent of the Android side.
class AndroidAccountAgent : public BaseAccountAgent {
 public:
  static constexpr std::string_view NeedSetDefaultAndroidUid = "NeedSetDefaultAndroidUid";

  void callLogin(const std::string& extra) override;
  /// Also lets the pay agent finish the orders that earlier runs left.
  void callLoginConfirmSuccess(const std::string& extra) override;
  void callLogout(const std::string& extra) override;
  void callSwitchUser(const std::string& extra) override;
  void callVisitorBindAccount(const std::string& extra) override;
  void callShowAccountSetting(const std::string& extra) override;
  void callRealNameAuth() override;
  void callRequestRealName() override;

  void recvRealNameResult(const std::string& arg) override;
  void recvAddition(const std::string& arg) override;
};

/// Stands in when the configuration names no account agent.
class EmptyAccountAgent : public BaseAccountAgent {
 public:
  bool SdkInited() const override { return true; }
};

}  // namespace ViviRor::Agent
