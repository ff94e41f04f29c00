#include "sdkkit/agent/special_agents.h"

#include "platform/android/java_bridge.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/files/json_util.h"

namespace ViviRor::Agent {

BaseSpecialAgent::BaseSpecialAgent() {
  Accept("callShare", &BaseSpecialAgent::callShare);
  Accept("callCustomerService", &BaseSpecialAgent::callCustomerService);
  Accept("recvCaptureImage", &BaseSpecialAgent::recvCaptureImage);
  Accept("recvDoShare", &BaseSpecialAgent::recvDoShare);
  Accept("recvShareSuccess", &BaseSpecialAgent::recvShareSuccess);
}

void AndroidSpecialAgent::callPrivacyAgree() { Call("callPrivacyAgree"); }

bool AndroidSpecialAgent::callCanShowExitDialog() { return Call<bool>("callCanShowExitDialog"); }

std::optional<std::string> AndroidSpecialAgent::callGetChannelId() {
  return Call<std::optional<std::string>>("callGetChannelId");
}

void AndroidSpecialAgent::callCheckUpdate() { Call("callCheckUpdate"); }

void AndroidSpecialAgent::callReview() { Call("callReview"); }

void AndroidSpecialAgent::callCustomerService(const std::string& extra) { Call("callCustomerService", extra); }

BaseNativeAgent::BaseNativeAgent() {
  Accept("onStartGame", &BaseNativeAgent::onStartGame);
  Accept("showExitDialog", &BaseNativeAgent::showExitDialog);
  Accept("toast", &BaseNativeAgent::toast);
  Accept("recvOnCreate", &BaseNativeAgent::recvOnCreate);
  Accept("recvConfirmExit", &BaseNativeAgent::recvConfirmExit);
  Accept("recvScreenShotNoPermission", &BaseNativeAgent::recvScreenShotNoPermission);
  Accept("recvDetectScreenShot", &BaseNativeAgent::recvDetectScreenShot);
  Accept("recvMediaChange", &BaseNativeAgent::recvMediaChange);
}

void BaseNativeAgent::onStartGame(const std::string&) {
  Util::JsonUtil::SaveJson(0, Runtime::Current().Folders().Data / "order_restore_times");
}

void BaseNativeAgent::showExitDialog(const std::string& extra) { Hub().engineActivity().Call("showExitDialog", extra); }

void BaseNativeAgent::toast(const std::string& message) { Hub().toast(message); }

void BaseNativeAgent::InitScreenShotUtil(bool needRequestPermission) {
  Android::JavaBridge::Instance()
      .FindClass("com.tavimorsdk.sdkbridge.util.ScreenShotUtil")
      .CallStatic("Init", needRequestPermission);
}

std::string BaseNativeAgent::getAndroidID() const {
  return Hub().engineActivity().CallStatic<std::string>("getAndroidID");
}

void BaseNativeAgent::recvConfirmExit(const std::string&) { Runtime::Current().RequestQuit(); }

void BaseNativeAgent::recvScreenShotNoPermission(const std::string& extra) {
  Hub().Callback().OnScreenShotNoPermission(extra);
}

void BaseNativeAgent::recvDetectScreenShot(const std::string& path) { Hub().Callback().OnDetectScreenShot(path); }

void BaseNativeAgent::recvMediaChange(const std::string& urlStr) { Hub().Callback().OnMediaChange(urlStr); }

}  // namespace ViviRor::Agent
