#pragma once

#include <string>

#include "accounts/ui/views/form_view.h"

// The views that have a phone number confirmed by an SMS code. Main thread only.
namespace Tavimor::Services::Accounts::Sdk::UI {

enum class TwoStep { CloseStep, VerifyCellPhone, SetPassword };

/// Registers a phone account in two steps: the number with its code, then the password.
class PhoneRegisteView : public FormView {
 public:
  void InitView() override;
  /// Always starts at the first step.
  void ShowView(const ViewArguments& objects = {}) override;
  void HideView(const ViewArguments& objects = {}) override;
  /// `CloseStep` leaves for the login view.
  void SetStep(TwoStep step);

  void ClickReturnBtn() { SetStep(TwoStep::CloseStep); }
  Task<> ClickTwoStep1SendSmsBtn();
  Task<> ClickTwoStep1ConfirmSmsBtn();
  Task<> ClickTwoStep2SetPasswordBtn();
  void ClickTwoStep2PasswordSeeBtn() { reveal_.SetRevealed(false); }
  void ClickTwoStep2PasswordNotSeeBtn() { reveal_.SetRevealed(true); }

 private:
  void InitFirstStep();
  void InitSecondStep();
  void SetRegisteViewAccount(const std::string& account);

  Ref<Node> TwoStep1Tran, TwoStep2Tran;
  Ref<Ui::InputField> TwoStep1PhoneNumberInputField, TwoStep1SmsInputField;
  Ref<Ui::InputField> TwoStep2PasswordInputField, TwoStep2ConfirmPasswordInputField;
  Ref<Ui::Text> TwoStep1GuideText;
  Ref<PrivacyConsent> consent_;
  PasswordReveal reveal_;
  /// A number whose sign-in failed because it is not registered. It is offered once.
  std::string suggestRegisteAccount;
  std::string lastVerifySuccessPhoneNumber, lastVerifySuccessVerificationCode;
};

/// Collects a phone number, its code and the account's password for whoever opened it. The opener sets it up before
/// each showing: hiding it empties the fields, and drops the handlers of both events.
class CommonPhoneVerifyView : public FormView {
 public:
  /// At each click on the confirm button: true, the phone number, the password and the code, all unchecked.
  Event<bool, std::string, std::string, std::string> VerifyPhoneResult;
  Event<> AfterHideView;
  /// The title images.
  Ref<Node> ChangePhoneImageGa, BindPhoneImageGa, SercurityVerifyImageGa;

  void InitView() override;
  void HideView(const ViewArguments& objects = {}) override;

  /// Shows one of the title images, and hides the others.
  void SetTitleGa(const Ref<Node>& image) const;
  CommonPhoneVerifyView& SetTitleText(std::string text);
  CommonPhoneVerifyView& SetGuideText(std::string text);
  CommonPhoneVerifyView& HideGuideText();

  void ClickExitBtn();
  Task<> ClickSendSmsBtn();
  void ClickVerifySmsCodeBtn();

 private:
  void Release() override;

  Ref<Ui::Text> TitleText, GuideText;
  Ref<Ui::InputField> PhoneNumberInputField, SmsInputField, PasswordInputField;
};

}  // namespace Tavimor::Services::Accounts::Sdk::UI
