/*
 * Fills two information panels: one with the account's rows, long-touch explanations and action
 * buttons, the other explaining accounts and cloud saves. InitView fetches the widgets; each
 * ShowView of the account panel then reads the account state afresh, shows a row where there is a
 * value for it, and works out which buttons the session is entitled to. Most buttons hide the
 * panel and hand over by broadcast, through SdkEvents or to the shared phone panel, whose result
 * comes back to SubmitPhone. Logging out asks first. The phone panel must be supplied through
 * SetPhoneVerifyView before its buttons are used.
 */
#include "accounts/ui/views/information_views.h"

#include "accounts/sdk/hooks/account_windows.h"
#include "accounts/sdk/login/notices.h"
#include "accounts/sdk/text/texts.h"
#include "accounts/sdk/utils/event_system.h"
#include "accounts/ui/toolkit/overlays.h"
#include "accounts/ui/views/rules.h"
#include "agents/channel_agents.h"
#include "base/format.h"
#include "platform/device/device.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/frame_waits.h"
#include "sdkkit/agent/agent_hub.h"

namespace Tavimor::Services::Accounts::Sdk::UI {
namespace {

using Rules::AlwaysEditable;
using Rules::Manager;
using Rules::Profile;
using Rules::Profiles;
using Rules::State;
using OptionalText = std::optional<std::string>;

constexpr float kButtonBlockGap = 5;

struct InformationHooks {
  AccountInformationView::DataFixer FixDataString;
};

bool IsSet(const OptionalText& text) { return text && !text->empty(); }

/// Nothing for no id, and an empty text for a negative one.
OptionalText IdText(int64_t id) {
  // In ShowLine the difference decides the row: 0 hides it, -5 shows it empty, and 42 shows it
  // with "42".
  if (id == 0) return std::nullopt;
  return id < 0 ? "" : std::to_string(id);
}

/// Shows the field's row with the value, or hides it when there is none.
void ShowLine(Ui::InputField& field, const OptionalText& value) {
  field.SetValue(value.value_or(""));
  // The parent is the whole row, so its info button goes too. A value that is present but empty
  // keeps the row.
  field.Owner().Parent()->SetActive(value.has_value());
}

/// The same, and the game may then rewrite it from `raw`.
void ShowFixedLine(Ui::InputField& field, const OptionalText& value, const OptionalText& raw) {
  ShowLine(field, value);
  // A hidden row is not offered to the game. `raw` may differ from what is shown: the row with the
  // account id passes the account name.
  if (value) AccountInformationView::FixData(field, raw.value_or(""));
}

OptionalText UnlessEmpty(const OptionalText& text) { return IsSet(text) ? text : std::nullopt; }

Ref<ViviRor::Agent::BaseAccountAgent> SessionAgent() {
  return Manager().Hub().GetAccountAgent(State().Session.LoginBy);
}

/// What the signed-in user may do. "Phone" is binding one or changing it, whichever applies.
struct Permissions {
  bool Email = false, Phone = false, LogOut = false;
};

Permissions PermissionsOfSession() {
  Permissions may;
  // A login type with an account agent follows what the channel allows; without an agent, the
  // accepted registration types and the edit rules decide.
  if (SessionAgent()) {
    may = {.Email = Profile(&Profiles::Email).ChannelAllowed,
           .Phone = Profile(&Profiles::Phone).ChannelAllowed,
           .LogOut = Profile(&Profiles::LogOut).ChannelAllowed};
  } else {
    may = {.Email = Manager().AcceptRegisterType(UniversalSdkType::Email) && AlwaysEditable(&Profiles::Email),
           .Phone = Manager().AcceptRegisterType(UniversalSdkType::Phone) && AlwaysEditable(&Profiles::Phone),
           .LogOut = Profile(&Profiles::LogOut).Editable != ViviRor::Config::EditableKind::Never};
  }
  // Applies to both cases: a validated address can no longer be changed here, and a guest is not
  // offered the change, whatever the profile says.
  if (State().User.IsEmailValidated || State().Session.LoginBy == UniversalSdkType::Guest) may.Email = false;
  return may;
}

bool MayBind(UniversalSdkType type, Rules::ProfileEntry entry, bool isBound) {
  // Binding is offered for an accepted login type that is not bound yet and that the profile
  // leaves editable, and while GetLegencyAvailable agrees; one failing condition hides the button.
  return Manager().AcceptLoginType(type) && !isBound && AlwaysEditable(entry) &&
         SdkEvents::Instance().GetLegencyAvailable();
}

}  // namespace

// AccountInformationView

AccountInformationView::DataFixer& AccountInformationView::FixDataString() {
  return Runtime::Current().Get<InformationHooks>().FixDataString;
}

void AccountInformationView::FixData(Ui::InputField& field, const std::string& value) {
  const OptionalText fixed = FixDataString().Raise(AccountSdkController::DataType::DeviceId, value);
  if (IsSet(fixed)) field.SetValue(*fixed);
}

void AccountInformationView::InitView() {
  TextContent = Require("EmailLoginRegisteContent");
  Localize(TextContent->Require("ExplainContent/Title/Text"), "cloudsave/account_info");
  Wire(TextContent->Require("ExplainContent/Title/ExitBtn"), &AccountInformationView::ClickExitBtn);
  // Has to be set before InitLines: AddExplain copies this reference into each row's handler.
  ExplainText = TextContent->Require<Ui::Text>("ExplainContent/Explain");
  ExplainText->Owner().SetActive(false);
  InitLines();
  InitButtons();
  BaseUIView::InitView();
}

void AccountInformationView::InitLines() {
  EmailInputField = Line("EmailContent/EmailInputField", "cloudsave/email",
                         "cloudsave/to_verify_your_account_cloudsave", "用于登录霁岑游戏账号以及接收验证邮件");
  PhoneNumberInputField = Line("PhoneNumberContent/PhoneNumberInputField", "cloudsave/cell_number",
                               "cloudsave/to_verify_your_cell_number_cloudsave", "用于登录霁岑游戏账号以及接收验证码");
  ChannelName_ChannelUidInputField =
      Line("ChannelName_ChannelUidContent/ChannelName_ChannelUidInputField", "cloudsave/channel_name_channel_uid",
           "cloudsave/channelname_channeluid_explain", "霁岑统一账号的唯一标识");
  ChannelUIDContentInputField = Line("ChannelUIDContent/ChannelUIDContentInputField", "",
                                     "cloudsave/thirdparty_channel_uid", "用于标识你在渠道的身份");
  PlayerIdInputField =
      Line("PlayerIdContent/PlayerIdInputField", "", "cloudsave/player_id", "用于标识你在当前游戏内的身份");
  DeviceIdInputField = Line("DeviceIdContent/DeviceIdInputField", "cloudsave/deviceid",
                            "cloudsave/to_identify_your_device", "用于标识你的设备码");
  LocalCloudSaveTagInputField = Line("LocalCloudSaveTagContent/LocalCloudSaveTagInputField", "cloudsave/save_id",
                                     "cloudsave/to_identify_your_copy_of_localsave", "用于标识你的本地存档");
}

Ref<Ui::InputField> AccountInformationView::Line(std::string_view path, const std::string& placeholderTerm,
                                                 std::string explainTerm, std::string explainDefault) {
  const auto field = Field(TextContent->Require(path), placeholderTerm);
  AddExplain(UiUtil::GetOrAddComponent<LongTouch>(field->Require("InfoBtn")), std::move(explainTerm),
             std::move(explainDefault));
  return field;
}

void AccountInformationView::AddExplain(const Ref<LongTouch>& longTouch, std::string term, std::string defaultText) {
  // Without this, a second call would leave the earlier explanation subscribed as well, and both
  // would write to the same text.
  longTouch->onLongTouch.Clear();
  longTouch->onLongTouch.Add([icon = longTouch->Require("Image/Image"), explanation = ExplainText,
                              term = std::move(term), defaultText = std::move(defaultText)](bool held) {
    icon->SetActive(!held);
    // Looked up at the touch, not at set-up, so the text is in the language current at that
    // moment.
    explanation->SetValue(NetText(term, defaultText));
    explanation->Owner().SetActive(held);
  });
}

void AccountInformationView::InitButtons() {
  using Self = AccountInformationView;
  BtnContent = Require("BtnContent");
  ChangeEmailBtn = Wire(BtnContent->Require("ChangeEmailBtn"), &Self::ClickChangeEmailBtn, "cloudsave/change_email");
  Wire(BtnContent->Require("ChangePasswordBtn"), &Self::ClickChangePasswordBtn, "cloudsave/reset_password");
  ChangePhoneBtn =
      Wire(BtnContent->Require("ChangePhoneBtn"), &Self::ClickChangePhoneBtn, "cloudsave/change_phone_number");
  BindPhoneBtn = Wire(BtnContent->Require("BindPhoneBtn"), &Self::ClickBindPhoneBtn, "cloudsave/bind_phone");
  BindAppleBtn = Wire(BtnContent->Require("BindAppleBtn"), &Self::ClickBindAppleBtn, "ui/bind_apple");
  BindGoogleBtn = Wire(BtnContent->Require("BindGoogleBtn"), &Self::ClickBindGoogleBtn, "ui/bind_google_play");
  LogOutBtn = Wire(BtnContent->Require("LogOutBtn"), &Self::ClickLogOutBtn, "cloudsave/logout");
}

void AccountInformationView::ShowView(const ViewArguments&) {
  ShowLines();
  // With nobody signed in there is no session to judge permissions by, so the buttons are left as
  // they are and the whole block is hidden.
  if (Manager().HasLoggedIn()) ShowButtons();
  BtnContent->SetActive(Manager().HasLoggedIn());
  // Read before the base class shows the view. A repeated ShowView on an open panel then refreshes
  // the rows without the one-frame disappearance in AdjustBtnContentPosition.
  const bool wasActive = Active();
  BaseUIView::ShowView();
  if (!wasActive) Run(&AccountInformationView::AdjustBtnContentPosition);
}

void AccountInformationView::ShowLines() {
  const SdkEvents& events = SdkEvents::Instance();
  const User& user = State().User;
  ShowLine(*LocalCloudSaveTagInputField, UnlessEmpty(events.GetLocalDataId()));
  ShowLine(*ChannelUIDContentInputField, ChannelUserId());
  ShowFixedLine(*EmailInputField, UnlessEmpty(user.Email), user.Email);
  ShowFixedLine(*PhoneNumberInputField, UnlessEmpty(user.Phone), user.Phone);
  ShowFixedLine(*ChannelName_ChannelUidInputField, IdText(user.Id), user.AccountName);
  ShowFixedLine(*PlayerIdInputField, IdText(user.PlayerId), IdText(user.PlayerId));
  // A plain string counts as a value even when empty, so the device row is shown in every case.
  // UniqueId steps in when GetLocalDeviceId has nothing to give.
  const std::string deviceId = events.GetLocalDeviceId().value_or(State().UniqueId);
  ShowFixedLine(*DeviceIdInputField, deviceId, deviceId);
}

OptionalText AccountInformationView::ChannelUserId() {
  const auto& native = State().User.NativeUserInfo;
  // The id from the native login goes first, then the third-party id that the hub knows; with
  // neither, the row is hidden.
  if (!native || !IsSet(native->Id)) return UnlessEmpty(Manager().Hub().userInfo.GetThirdPartyUserId());
  if (!SessionAgent().As<ViviRor::Agent::ShangYouAccountAgent>()) return native->Id;
  // For this agent the row shows the name, not the id; a missing name gives an empty text, which
  // keeps the row visible.
  std::string name = native->Name.value_or("");
  Note("NativeUserInfo.Name：" + name);
  return name;
}

void AccountInformationView::ShowButtons() {
  const User& user = State().User;
  const Permissions may = PermissionsOfSession();
  ChangeEmailBtn->Owner().SetActive(may.Email);
  // One permission feeds two buttons, and whether a phone is stored picks between them: with one,
  // Change shows and Bind hides; with none, the reverse. Without the permission both are hidden.
  ChangePhoneBtn->Owner().SetActive(may.Phone && IsSet(user.Phone));
  BindPhoneBtn->Owner().SetActive(may.Phone && !IsSet(user.Phone));
  BindGoogleBtn->Owner().SetActive(
      MayBind(UniversalSdkType::Google, &Profiles::Google, user.GooglePlay && IsSet(user.GooglePlay->OpenId)));
  BindAppleBtn->Owner().SetActive(
      MayBind(UniversalSdkType::Apple, &Profiles::Apple, user.Apple && IsSet(user.Apple->Sub)));
  LogOutBtn->Owner().SetActive(may.LogOut);
}

Task<> AccountInformationView::AdjustBtnContentPosition(CancellationToken token) {
  Owner().Scale = Vec3(0);  // unseen until the rows have been laid out
  co_await NextFrame(token);
  // Position is taken as the middle of the text block: at y 100 with a height of 400 its bottom is
  // at -100, and the buttons go 5 lower, to -105. The height depends on which rows ShowLines left
  // visible, hence the wait for a frame.
  const float bottom = TextContent->Position.y - Ui::Rect::Of(*TextContent)->Size().y / 2;
  BtnContent->Position = {BtnContent->Position.x, bottom - kButtonBlockGap, 0};
  Owner().Scale = Vec3(1);
}

void AccountInformationView::ClickChangeEmailBtn() {
  HideView();
  EventSystem::Broadcast(NewUIEventEnum::OpenChangeEmailView);
}

void AccountInformationView::ClickChangePasswordBtn() {
  HideView();
  const User& user = State().User;
  // Prefers the phone. Both branches give a std::string, the type that
  // AccountChangePasswordView::ShowView looks for in its first argument.
  EventSystem::Broadcast(NewUIEventEnum::OpenChangeAccountPasswordView,
                         IsSet(user.Phone) ? *user.Phone : user.Email.value_or(""));
}

void AccountInformationView::ClickChangePhoneBtn() {
  const std::string guide =
      NetText("cloudsave/phone_change_account",
              "手机号更换后，需要用新的手机号登录账号，您现在的手机号是：<color=#ffc952>{0}</color>");
  OpenPhonePanel(_commonPhoneVerifyView->ChangePhoneImageGa, NetText("cloudsave/change_phone_number", "修改手机号"),
                 Format(guide, State().User.Phone.value_or("")),
                 {AccountSdkController::PhoneChangeAccount, "change phone result"});
}

void AccountInformationView::ClickBindPhoneBtn() {
  const std::string guide = NetText("cloudsave/phone_bind_account",
                                    "手机号绑定后，可以用手机号登录账号，您现在的账号是：<color=#ffc952>{0}</color>");
  OpenPhonePanel(_commonPhoneVerifyView->BindPhoneImageGa, NetText("cloudsave/bind_phone", "绑定手机号"),
                 Format(guide, State().User.Email.value_or("")),
                 {AccountSdkController::EmailAccountBindPhone, "BindPhone result"});
}

// Changing and binding a phone use the one shared panel, so the image, the texts and the handler
// are all replaced before it is shown, or it would still carry the other action's.
void AccountInformationView::OpenPhonePanel(const Ref<Node>& image, std::string title, std::string guide,
                                            PhoneRequest request) {
  HideView();
  CommonPhoneVerifyView& panel = *_commonPhoneVerifyView;
  panel.SetTitleGa(image);
  panel.SetTitleText(std::move(title)).SetGuideText(std::move(guide));
  // It may be open already, and one click must not send two requests.
  phone_result_ =
      panel.VerifyPhoneResult.Subscribe(std::bind_front(&AccountInformationView::SubmitPhone, this, request));
  panel.ShowView();
}

// The parameters are taken by value because they are used after the wait, when the caller's
// strings may be gone.
Task<> AccountInformationView::SubmitPhone(PhoneRequest request, bool result, std::string phone, std::string password,
                                           std::string code) {
  if (!result) co_return;
  const Outcome outcome = co_await request.Send(phone, password, code);
  Note(request.LogPrefix, outcome);
  // On failure the panel stays open and the subscription stays in place, so the player can correct
  // the entry and submit again.
  if (!outcome.Ok) co_return;
  EventSystem::Broadcast(NewUIEventEnum::AddUseAccount, phone);
  _commonPhoneVerifyView->HideView();
}

void AccountInformationView::SetHideBindPhoneCallback(Action action) {
  if (action) _commonPhoneVerifyView->AfterHideView.Add(std::move(action));
}

void AccountInformationView::ClickBindAppleBtn() {
  HideView();
  SdkEvents::Instance().ClickBindApple();
}

void AccountInformationView::ClickBindGoogleBtn() {
  HideView();
  SdkEvents::Instance().ClickBindGoogle();
}

void AccountInformationView::ClickLogOutBtn() {
  Note("ClickLogOutBtn");
  // Hiding and logging out wait for the answer, which can come after this method has returned, so
  // the callback holds its own Ref to the view.
  Notices::Ask(AccountSdkController::ShowLoadingTransformParent(), Texts::Warning(),
               NetText("cloudsave/confirm_logout", "确定退出登录？"), [view = Ref(*this)] {
                 view->HideView();
                 AccountSdkController::LogoutAll();
               });
}

// CloudSaveInfoView

std::string CloudSaveInfoView::CloudSaveWebUrl() {
  return Runtime::Current().Settings().WebSiteUrl + "/zh/bright-moor/cloud-save";
}

void CloudSaveInfoView::InitView() {
  Localize(Require("Title/Text"), "cloudsave/account&cloudsave");
  Wire(Require("Title/ExitBtn"), &CloudSaveInfoView::ClickExitBtn);
  Wire(Require("Content/Btns/CloudSaveInfoBtn"), &CloudSaveInfoView::ClickCloudSaveInfoBtn,
       "cloudsave/more_cloudsave_info");

  const bool hasLink = Manager().OnlyLoginByOAuth();
  Require("Content/Btns")->SetActive(hasLink);
  scrollRect = Require<Ui::ScrollArea>("Content/Scroll View");
  // The lower inset of 138.85 leaves room for the button block where there is one; 30 lets the
  // text use that space where there is none.
  Ui::Rect::Of(scrollRect->Owner())->SetOffsetMin({30, hasLink ? 138.85f : 30});

  // Bound to a term as well, the text would depend on who hears of a new language last.
  DetailText = scrollRect->Require<Ui::Text>("Viewport/Content/Text");
  SolveCnText();
  Listen(Localization::Instance().OnLocalizeEvent.Subscribe([this] { SolveCnText(); }));
  BaseUIView::InitView();
}

void CloudSaveInfoView::ShowView(const ViewArguments&) {
  scrollRect->VerticalPosition = 1;
  BaseUIView::ShowView();
}

void CloudSaveInfoView::SolveCnText() {
  if (!Manager().OnlyLoginByOAuth()) {
    // The text now on screen is passed as the default, so that a term without a translation leaves
    // it unchanged.
    return DetailText->SetValue(NetText("cloudsave/tavimor_account_info", DetailText->Value()));
  }
  // The channels' text exists in Chinese only.
  constexpr std::string_view kTerm = "cloudsave/tavimor_channel_account_info";
  const Localization& texts = Localization::Instance();
  const std::string simplified = texts.GetNetLocalization(kTerm, EnumName(ClientLanguage::Chinese), "");
  const bool traditional = texts.CurrentLanguage() == EnumName(ClientLanguage::ChineseTraditional);
  // Simplified Chinese serves every language but Traditional Chinese, which gets its own
  // translation with the simplified one as default. With English selected, the player still reads
  // the simplified text.
  DetailText->SetValue(traditional ? NetText(kTerm, simplified) : simplified);
}

void CloudSaveInfoView::ClickCloudSaveInfoBtn() { Device::Instance().OpenUrl(CloudSaveWebUrl()); }

}  // namespace Tavimor::Services::Accounts::Sdk::UI
