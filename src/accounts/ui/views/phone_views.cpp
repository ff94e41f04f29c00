#include "accounts/ui/views/phone_views.h"

#include "accounts/sdk/hooks/account_windows.h"
#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/login/notices.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/utils/event_system.h"
#include "accounts/sdk/utils/validation.h"
#include "accounts/ui/views/rules.h"
#include "base/numbers.h"
#include "core/libs/log_helper.h"

namespace Tavimor::Services::Accounts::Sdk::UI {

using Core::Libs::LogHelper;

// PhoneRegisteView

void PhoneRegisteView::InitView() {
  Localize(Require("Title/Text"), "cloudsave/registe");
  Wire(Require("Title/ExitBtn"), &PhoneRegisteView::ClickReturnBtn);
  Require("TwoStepRegiste")->SetActive(true);
  InitFirstStep();
  InitSecondStep();
  Listen(CloudSaveUiUtil::Hooks().SetRegisteViewAccountAction.Subscribe(
      std::bind_front(&PhoneRegisteView::SetRegisteViewAccount, this)));
  BaseUIView::InitView();
}

void PhoneRegisteView::InitFirstStep() {
  using Self = PhoneRegisteView;
  const Ref<Node> step = TwoStep1Tran = Require("TwoStepRegiste/Step1");
  TwoStep1GuideText = step->Require<Ui::Text>("StepText");
  TwoStep1PhoneNumberInputField =
      Field(step->Require("PhoneNumberInputField"), "cloudsave/enter_your_cell_phone", kPhoneNumberLength);
  TwoStep1SmsInputField = Field(step->Require("SmsInputField"), "cloudsave/enter_verification_code", kSmsCodeLength);
  consent_ = PrivacyConsent::AddTo(step, step->Parent());
  Wire(step->Require("ConfirmSmsBtn"), &Self::ClickTwoStep1ConfirmSmsBtn, "cloudsave/verify_now");
  const auto send = Wire(step->Require("SendSmsBtn"), &Self::ClickTwoStep1SendSmsBtn, "cloudsave/send_sms");
  if (const auto resumed = FollowCodeCountdown(send)) LogHelper::Instance().LogError(NumberText(*resumed));
}

void PhoneRegisteView::InitSecondStep() {
  using Self = PhoneRegisteView;
  const Ref<Node> step = TwoStep2Tran = Require("TwoStepRegiste/Step2");
  Localize(step->Require("StepText"), "cloudsave/input_phone_sms_password_step3");
  TwoStep2PasswordInputField = Field(step->Require("PasswordInputField"), "cloudsave/enter_password");
  TwoStep2ConfirmPasswordInputField = Field(step->Require("ConfirmPasswordInputField"), "cloudsave/re_enter_password");
  reveal_ = {{TwoStep2PasswordInputField, TwoStep2ConfirmPasswordInputField},
             Wire(step->Require("See"), &Self::ClickTwoStep2PasswordSeeBtn),
             Wire(step->Require("NotSee"), &Self::ClickTwoStep2PasswordNotSeeBtn)};
  FollowPasswordDiff(reveal_.Passwords);
  Wire(step->Require("SetPasswordBtn"), &Self::ClickTwoStep2SetPasswordBtn, "cloudsave/registe");
}

void PhoneRegisteView::ShowView(const ViewArguments&) {
  consent_->Reset();
  SetStep(TwoStep::VerifyCellPhone);
  Localize(TwoStep2Tran->Require("GuideText"),
           Rules::UseComplexPasswordCheck() ? "account/password_special_invalid" : "account/password_len_invalid");
  if (!suggestRegisteAccount.empty()) TwoStep1PhoneNumberInputField->SetValue(std::exchange(suggestRegisteAccount, {}));
  TwoStep1GuideText->SetValue(NetText("cloudsave/input_phone_sms_password_step1",
                                      "<b><color=#F57884>1.输入手机号</color></b>>2.输入验证码>3.设置密码"));
  BaseUIView::ShowView();
}

void PhoneRegisteView::HideView(const ViewArguments&) {
  BaseUIView::HideView();
  Clear({TwoStep1PhoneNumberInputField, TwoStep1SmsInputField});
  Clear(reveal_.Passwords);
  lastVerifySuccessPhoneNumber.clear();
  ClickTwoStep2PasswordSeeBtn();
}

void PhoneRegisteView::SetStep(TwoStep step) {
  if (step == TwoStep::CloseStep) {
    HideView();
    EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, std::string());
  } else if (step == TwoStep::VerifyCellPhone || step == TwoStep::SetPassword) {
    TwoStep1Tran->SetActive(step == TwoStep::VerifyCellPhone);
    TwoStep2Tran->SetActive(step == TwoStep::SetPassword);
  }
}

Task<> PhoneRegisteView::ClickTwoStep1SendSmsBtn() {
  if (Rules::RefuseRegistration() || !consent_->Demand()) co_return;
  const Outcome outcome = co_await AccountSdkController::SendSmsCode(TwoStep1PhoneNumberInputField->Value());
  if (outcome.Ok) {
    TwoStep1GuideText->SetValue(NetText("cloudsave/input_phone_sms_password_step2",
                                        "1.输入手机号><b><color=#F57884>2.输入验证码</color></b>>3.设置密码"));
  }
  Note("ClickTwoStep1SendSmsBtn result is", outcome);
}

Task<> PhoneRegisteView::ClickTwoStep1ConfirmSmsBtn() {
  if (!consent_->Demand()) co_return;
  // The player can go on typing while the request runs.
  const std::string phone = TwoStep1PhoneNumberInputField->Value();
  const std::string code = TwoStep1SmsInputField->Value();
  const Outcome outcome = co_await AccountSdkController::VerifySmsCode(phone, code);
  if (outcome.Ok) {
    SetStep(TwoStep::SetPassword);
    lastVerifySuccessPhoneNumber = phone;
    lastVerifySuccessVerificationCode = code;
  }
  Note("ClickThreeStep2ConfirmSmsBtn result is", outcome);
}

Task<> PhoneRegisteView::ClickTwoStep2SetPasswordBtn() {
  const std::string phone = lastVerifySuccessPhoneNumber;
  const Outcome outcome = co_await AccountSdkController::PhoneRegiste(phone, lastVerifySuccessVerificationCode,
                                                                      TwoStep2PasswordInputField->Value(),
                                                                      TwoStep2ConfirmPasswordInputField->Value());
  if (outcome.Ok) {
    EventSystem::Broadcast(NewUIEventEnum::AddUseAccount, phone);
    SetStep(TwoStep::CloseStep);
  }
  Note("ClickTwoStep2SetPasswordBtn result is", outcome);
}

void PhoneRegisteView::SetRegisteViewAccount(const std::string& account) {
  if (RegexUtil::IsPhoneNumber(account)) suggestRegisteAccount = account;
}

// CommonPhoneVerifyView

void CommonPhoneVerifyView::InitView() {
  using Self = CommonPhoneVerifyView;
  const Ref<Node> title = Require("Title");
  TitleText = title->Require<Ui::Text>("Text");
  ChangePhoneImageGa = title->Require("ChangePhoneImage");
  BindPhoneImageGa = title->Require("BindPhoneImage");
  SercurityVerifyImageGa = title->Require("SercurityVerifyImage");
  Wire(title->Require("ExitBtn"), &Self::ClickExitBtn);

  const Ref<Node> content = Require("Content");
  GuideText = content->Require<Ui::Text>("GuideText");
  HideGuideText();
  content->Require("IntervalTextContent/IntervalText")->SetActive(false);
  PhoneNumberInputField = Field(content->Require("PhoneNumberInputField"), "cloudsave/cell_number", kPhoneNumberLength);
  SmsInputField =
      Field(content->Require("SmsContent/SmsInputField"), "cloudsave/enter_verification_code", kSmsCodeLength);
  PasswordInputField = Field(content->Require("PasswordInputField"), "cloudsave/password");
  FollowCodeCountdown(Wire(content->Require("SmsContent/SendSmsBtn"), &Self::ClickSendSmsBtn, "cloudsave/send_sms"));
  Wire(content->Require("VerifySmsCodeBtn"), &Self::ClickVerifySmsCodeBtn, "cloudsave/verify_now");
  BaseUIView::InitView();
}

void CommonPhoneVerifyView::HideView(const ViewArguments&) {
  BaseUIView::HideView();
  VerifyPhoneResult.Clear();
  Clear({PhoneNumberInputField, SmsInputField, PasswordInputField});
  try {
    AfterHideView.Raise();
  } catch (...) {
    LogHelper::Instance().LogError("CommonPhoneVerifyView AfterHideView Err " + Describe(std::current_exception()));
  }
  AfterHideView.Clear();
}

void CommonPhoneVerifyView::Release() {
  VerifyPhoneResult.Clear();
  AfterHideView.Clear();
}

void CommonPhoneVerifyView::SetTitleGa(const Ref<Node>& image) const {
  for (const auto& each : {ChangePhoneImageGa, BindPhoneImageGa, SercurityVerifyImageGa})
    each->SetActive(each == image);
}

CommonPhoneVerifyView& CommonPhoneVerifyView::SetTitleText(std::string text) {
  TitleText->SetValue(std::move(text));
  return *this;
}

CommonPhoneVerifyView& CommonPhoneVerifyView::SetGuideText(std::string text) {
  GuideText->SetValue(std::move(text));
  GuideText->Owner().SetActive(true);
  return *this;
}

CommonPhoneVerifyView& CommonPhoneVerifyView::HideGuideText() {
  GuideText->Owner().SetActive(false);
  return *this;
}

void CommonPhoneVerifyView::ClickExitBtn() {
  HideView();
  IAccountWindows::Instance().ClickDataBtn();
}

Task<> CommonPhoneVerifyView::ClickSendSmsBtn() {
  const std::string phone = PhoneNumberInputField->Value();
  // After a channel's or a guest's sign-in the last account is empty too.
  if (!phone.empty() && phone == Rules::State().View.LastLoginAccount) {
    co_return Notices::Toast(NetText("cloudsave/change_phonenumber_different", "请修改不同的手机号"));
  }
  co_await AccountSdkController::SendSmsCode(phone);
}

void CommonPhoneVerifyView::ClickVerifySmsCodeBtn() {
  // Copies, for a handler may hide the panel, which empties the fields.
  VerifyPhoneResult.Raise(true, std::string(PhoneNumberInputField->Value()), std::string(PasswordInputField->Value()),
                          std::string(SmsInputField->Value()));
}

}  // namespace Tavimor::Services::Accounts::Sdk::UI
