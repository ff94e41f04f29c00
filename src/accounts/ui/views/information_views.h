#pragma once

#include <string>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/ui/toolkit/widgets.h"
#include "accounts/ui/views/phone_views.h"

// The views behind the window's two corner buttons. Main thread only.
namespace Tavimor::Services::Accounts::Sdk::UI {

/// Shows who is signed in, explains each line on a long touch, and offers the actions that the distro allows. It reads
/// the account state at each showing, and does not follow it in between.
class AccountInformationView : public FormView {
 public:
  /// Lets the game rewrite a line's value; an empty answer leaves it. The type is `DeviceId` whatever the line. Any
  /// thread may subscribe.
  using DataFixer = QueryEvent<std::string, AccountSdkController::DataType, std::string>;
  static DataFixer& FixDataString();
  static void FixData(Ui::InputField& field, const std::string& value);

  void InitView() override;
  void ShowView(const ViewArguments& objects = {}) override;

  void SetPhoneVerifyView(Ref<CommonPhoneVerifyView> view) { _commonPhoneVerifyView = std::move(view); }
  /// `action` runs once, when the phone panel is next hidden.
  void SetHideBindPhoneCallback(Action action);
  /// Replaces what a long touch does by showing the term's text.
  void AddExplain(const Ref<LongTouch>& longTouch, std::string term, std::string defaultText);

  void ClickExitBtn() { HideView(); }
  void ClickChangeEmailBtn();
  void ClickChangePasswordBtn();
  void ClickChangePhoneBtn();
  void ClickBindPhoneBtn();
  void ClickBindAppleBtn();
  void ClickBindGoogleBtn();
  void ClickLogOutBtn();

 private:
  /// What is done with the texts of the phone panel.
  struct PhoneRequest {
    Task<Outcome> (*Send)(std::string phone, std::string password, std::string code);
    const char* LogPrefix;
  };

  void InitLines();
  void InitButtons();
  Ref<Ui::InputField> Line(std::string_view path, const std::string& placeholderTerm, std::string explainTerm,
                           std::string explainDefault);
  void ShowLines();
  static std::optional<std::string> ChannelUserId();
  void ShowButtons();
  Task<> AdjustBtnContentPosition(CancellationToken token);
  void OpenPhonePanel(const Ref<Node>& image, std::string title, std::string guide, PhoneRequest request);
  Task<> SubmitPhone(PhoneRequest request, bool result, std::string phone, std::string password, std::string code);

  Ref<CommonPhoneVerifyView> _commonPhoneVerifyView;
  Ref<Node> TextContent, BtnContent;
  Ref<Ui::Text> ExplainText;
  Ref<Ui::InputField> EmailInputField, PhoneNumberInputField, ChannelName_ChannelUidInputField, PlayerIdInputField,
      DeviceIdInputField, LocalCloudSaveTagInputField, ChannelUIDContentInputField;
  Ref<Ui::Button> ChangeEmailBtn, ChangePhoneBtn, BindPhoneBtn, BindAppleBtn, BindGoogleBtn, LogOutBtn;
  Subscription phone_result_;
};

/// Explains accounts and cloud saves. Where there are only channel logins, it links to a web page as well.
class CloudSaveInfoView : public FormView {
 public:
  static std::string CloudSaveWebUrl();

  void InitView() override;
  void ShowView(const ViewArguments& objects = {}) override;

  /// Sets the explanation for the distro and the current language.
  void SolveCnText();
  void ClickExitBtn() { HideView(); }
  void ClickCloudSaveInfoBtn();

 private:
  Ref<Ui::Text> DetailText;
  Ref<Ui::ScrollArea> scrollRect;
};

}  // namespace Tavimor::Services::Accounts::Sdk::UI
