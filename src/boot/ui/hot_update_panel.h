#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "boot/ui/bulletin_panel.h"

namespace Tavimor::Boot {

/// The launcher's screen. It shows what the launcher tells it, and decides nothing. Main thread only.
class HotUpdatePanel : public Component {
 public:
  void ShowErrorWindow() { ReconnectWindow->SetActive(true); }
  /// Offers a download of `HotUpdateSize` bytes. Declining it quits the app.
  void ShowConfirmHotupdateWindow(std::function<void()> onConfirm);
  void ShowForceUpdateWindow(const Boot::BulletinPanel::Announcements& announcements, std::string url);

  /// From 0 to 1.
  void SetLoadBar(float value);
  void SetHotUpdateProgress(uint64_t downloaded);
  /// Says that the update is being applied.
  void SetProgressText();

  void DeclareFields(Fields& fields) override;

  Ref<Ui::Image> LoadingBar;
  Ref<Node> LoadingRotateImage;
  Ref<Boot::BulletinPanel> BulletinPanel;
  Ref<Node> LoadingCt;
  Ref<Node> ReconnectWindow;
  Ref<Ui::Button> ReconnectBtn;
  Ref<Node> ConfirmHotUpdateWindow;
  Ref<Ui::Button> ConfirmHotUpdateBtn;
  Ref<Ui::Button> CloseHotupdateWindowBtn;
  Ref<Ui::Button> CancelHotUpdateBtn;
  Ref<Ui::Text> ConfirmWindowText;
  Ref<Ui::Text> ProgressText;
  int64_t HotUpdateSize = 0;

  // A game's own launcher scene may set these; the launcher does not use them.
  Ref<Utils::GlyfExtension::HyperLinkGlyf> Content;
  Ref<Render::Camera> UICamera;
  Ref<Ui::Text> ForceUpdateBtnText;

 private:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override { OnConfirm = nullptr; }
  void Confirm();

  std::function<void()> OnConfirm;
};

}  // namespace Tavimor::Boot
