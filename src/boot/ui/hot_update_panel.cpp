#include "boot/ui/hot_update_panel.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "boot/localization/localization_text.h"
#include "boot/utils.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/fields.h"

namespace Tavimor::Boot {

using Utils::ConvertBytesToReadableUnit;

void HotUpdatePanel::ShowConfirmHotupdateWindow(std::function<void()> onConfirm) {
  OnConfirm = std::move(onConfirm);
  ConfirmWindowText->SetValue(
      Format(GetLocalization_AOT(Localization_AOTID::Other_HotUpdateTip2), ConvertBytesToReadableUnit(HotUpdateSize)));
  ConfirmHotUpdateWindow->SetActive(true);
}

void HotUpdatePanel::ShowForceUpdateWindow(const Boot::BulletinPanel::Announcements& announcements, std::string url) {
  BulletinPanel->ShowForceUpdatePanel(announcements, std::move(url));
}

void HotUpdatePanel::SetLoadBar(float value) {
  LoadingCt->SetActive(true);
  LoadingBar->Fill = std::clamp(value, 0.0f, 1.0f);
}

void HotUpdatePanel::SetHotUpdateProgress(uint64_t downloaded) {
  ProgressText->SetValue(ConvertBytesToReadableUnit(static_cast<int64_t>(downloaded)) + "/" +
                         ConvertBytesToReadableUnit(HotUpdateSize));
  SetLoadBar(HotUpdateSize > 0 ? static_cast<float>(downloaded) / static_cast<float>(HotUpdateSize) : 0);
}

void HotUpdatePanel::SetProgressText() {
  ProgressText->SetValue(GetLocalization_AOT(Localization_AOTID::Other_HotUpdateTip1));
}

void HotUpdatePanel::DeclareFields(Fields& fields) {
  fields.Add("LoadingBar", LoadingBar).Add("LoadingRotateImage", LoadingRotateImage).Add("LoadingCt", LoadingCt);
  fields.Add("ProgressText", ProgressText).Add("BulletinPanel", BulletinPanel);
  fields.Add("ReconnectWindow", ReconnectWindow).Add("ReconnectBtn", ReconnectBtn);
  fields.Add("ConfirmHotUpdateWindow", ConfirmHotUpdateWindow).Add("ConfirmWindowText", ConfirmWindowText);
  fields.Add("ConfirmHotUpdateBtn", ConfirmHotUpdateBtn).Add("CancelHotUpdateBtn", CancelHotUpdateBtn);
  fields.Add("CloseHotupdateWindowBtn", CloseHotupdateWindowBtn);
  fields.Add("Content", Content).Add("UICamera", UICamera).Add("ForceUpdateBtnText", ForceUpdateBtnText);
}

// Before the launcher starts and adds its own listener: a fetch can fail at once, and its window must then stay.
void HotUpdatePanel::OnCreate() {
  ReconnectBtn->Clicked.Add([this] { ReconnectWindow->SetActive(false); });
  for (const auto& decline : {CloseHotupdateWindowBtn, CancelHotUpdateBtn}) {
    decline->Clicked.Add([] { Runtime::Current().RequestQuit(); });
  }
  ConfirmHotUpdateBtn->Clicked.Add([this] { Confirm(); });
  ProgressText->Owner().SetActive(false);
  LoadingCt->SetActive(false);
}

void HotUpdatePanel::OnFrame() {
  constexpr float kDegreesPerSecond = -70;
  float& angle = LoadingRotateImage->Rotation.z;
  angle = std::fmod(angle + kDegreesPerSecond * Runtime::Current().Time().Delta, 360.0f);
}

void HotUpdatePanel::Confirm() {
  if (const auto action = std::exchange(OnConfirm, nullptr)) action();
  ProgressText->Owner().SetActive(true);
  ConfirmHotUpdateWindow->SetActive(false);
}

}  // namespace Tavimor::Boot
