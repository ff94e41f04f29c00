#pragma once

#include <optional>
#include <string>

#include "sdkkit/agent/sdk_agent.h"

namespace ViviRor::Agent {

/// The role for what a channel offers beside login, payment and ads. Main thread only.
class BaseSpecialAgent : public SdkAgent {
 public:
  virtual void callPrivacyAgree() {}
  virtual bool callCanShowExitDialog() { return false; }
  virtual std::optional<std::string> callGetChannelId() { return ""; }
  virtual void callShare(const std::string& /*imagePath*/) {}
  virtual void callShareInOrvik() {}
  virtual void callShowBBS() {}
  virtual void callCheckUpdate() {}
  virtual void callReview() {}
  virtual void callCustomerService(const std::string& /*extra*/) {}

  virtual void recvCaptureImage() {}
  virtual void recvDoShare() {}
  virtual void recvShareSuccess() {}

 protected:
  BaseSpecialAgent();
};

/// Forwards to the linked special agent of the Android side.
class AndroidSpecialAgent : public BaseSpecialAgent {
 public:
  void callPrivacyAgree() override;
  bool callCanShowExitDialog() override;
  /// Nothing while unlinked.
  std::optional<std::string> callGetChannelId() override;
  void callCheckUpdate() override;
  void callReview() override;
  void callCustomerService(const std::string& extra) override;
};

/// Stands in when the configuration names no special agent.
class EmptySpecialAgent : public BaseSpecialAgent {
 public:
  bool SdkInited() const override { return true; }
};

/// Bridges the events of the activity itself, so it needs no link. The hub does not create one: put it on a node and
/// tell the Android side its `GetPath()`. Main thread only.
class BaseNativeAgent : public SdkAgent {
 public:
  BaseNativeAgent();

  /// Resets the stored count of order restores.
  virtual void onStartGame(const std::string& extra);
  virtual void showExitDialog(const std::string& extra);
  virtual void toast(const std::string& message);
  virtual void InitScreenShotUtil(bool needRequestPermission);
  std::string getAndroidID() const;
  /// Always empty: Android no longer gives apps a hardware id.
  std::string getDeviceId() const { return {}; }

  virtual void recvOnCreate(const std::string& /*extra*/) {}
  /// Quits the application.
  virtual void recvConfirmExit(const std::string& extra);
  void recvScreenShotNoPermission(const std::string& extra);
  void recvDetectScreenShot(const std::string& path);
  void recvMediaChange(const std::string& urlStr);
};

}  // namespace ViviRor::Agent
