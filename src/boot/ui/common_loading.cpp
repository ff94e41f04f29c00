#include "boot/ui/common_loading.h"

#include "boot/game_config.h"
#include "boot/localization/localization_text.h"
#include "platform/runtime/log.h"
#include "platform/scene/fields.h"
#include "platform/scene/tween.h"

namespace Zell::Game {

void UICommonLoading::SetInfo(std::string info) {
  infoText->SetValue(std::move(info));
  ShowLoadingInfo();
}

void UICommonLoading::ShowLoadingInfo() { ShowWindow(false); }

void UICommonLoading::ShowNetLoadingInfo(std::string_view reason) {
  Log::Info("----开始连接网络----{}", reason);
  ShowLoadingInfo();
}

void UICommonLoading::SetErrorInfo(std::function<void()> onClick, std::optional<std::string> info) {
  if (!info) info = Boot::GetLocalization_AOT(Boot::Localization_AOTID::Other_ConnectError2);
  ShowWindow(true);
  errorText->SetValue(std::move(*info));
  ReconnectBtn->Clicked.Clear();
  if (onClick) ReconnectBtn->Clicked.Add(std::move(onClick));
}

void UICommonLoading::DeclareFields(Fields& fields) {
  fields.Add("infoText", infoText).Add("errorText", errorText).Add("ReconnectBtn", ReconnectBtn);
  fields.Add("LoadingInfo", LoadingInfo).Add("ErrorInfo", ErrorInfo).Add("MainPanel", MainPanel);
}

void UICommonLoading::OnCreate() {
  if (!MainPanel) MainPanel = Owner().Children().at(0);
}

void UICommonLoading::ShowWindow(bool asError) {
  Owner().SetActive(true);
  MainPanel->Scale = Vec3(0);
  _tween = TweenTo(*this, MainPanel->Scale, Vec3(1), {.Seconds = 0.2, .Unscaled = true});
  LoadingInfo->SetActive(!asError);
  ErrorInfo->SetActive(asError);
}

}  // namespace Zell::Game

namespace Tavimor::Boot {

void HidenRealNameUI::OnStart() { Owner().SetActive(GameAOTConfig::IsUseRealName()); }

}  // namespace Tavimor::Boot
