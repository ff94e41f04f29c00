/*
 * Runs the two identity forms and raises what is typed as an event. Launching a form shows its
 * single window and then subscribes the handler to it. In the first form confirming raises an
 * `Ok`, while quitting or changing account raises an error and ends the hand-over. The Vietnamese
 * form raises only `Ok`, and its date rows can be typed or filled from the device's date picker,
 * whose answer is posted back to the main thread before it touches the view.
 */
#include "realname/views/real_name_views.h"

#include "base/text.h"
#include "realname/account_link.h"
#include "realname/utils.h"
#include "sdkkit/util/native_util.h"

namespace Tavimor::RealName::UI {
namespace {

constexpr Duration kConfirmPause = 1s;
constexpr int kUsualAge = 19;

constexpr Term kChangedAccount{"realname/change_account", "用户切换账号"};
constexpr Term kQuit{"realname/quit_game", "用户退出游戏"};

constexpr std::string_view kBirthDate = "birthdayInput";
constexpr std::string_view kApprovalDate = "approvalDateInput";
constexpr std::string_view kDay = "dayInput";
constexpr std::string_view kMonth = "monthInput";
constexpr std::string_view kYear = "yearInput";

// Pairs each row's node name with the term of its label. `RefreshView` walks this table, so a row
// that is absent from it keeps the label of its template.
constexpr std::pair<std::string_view, std::string_view> kRowTerms[] = {
    {"nameInput", "realname/name_real"},
    {"idInput", "realname/certificate_id"},
    {kBirthDate, "realname/birthday"},
    {kApprovalDate, "realname/approval_day"},
    {"approvalAuthPlaceInput", "realname/approval_auth_place"},
    {"addressInput", "realname/address"},
    {"emailInput", "realname/email"},
    {"phoneInput", "realname/phone"},
};

// For the Vietnamese form, whose rows lie in a scroll view; the other form's inputs sit directly
// under `content`.
std::string RowPath(std::string_view row) { return fmt::format("content/Scroll View/Viewport/Content/{}", row); }

// The inner term gives the text in the current language, which the outer one falls back on when
// the key has no Vietnamese text.
std::string PreferVietnamese(std::string_view key) { return Term{key, Term{key}.Localized()}.InVietnamese(); }

}  // namespace

Subscription VerifyRealNameView::LaunchSetRealNameViewObservable(HandOver::Handler handler) {
  // The window is shared, so each call adds a handler beside those still subscribed, and one press
  // reaches them all.
  return Show()->handed_over_.Subscribe(std::move(handler));
}

void VerifyRealNameView::OnCreate() {
  OnClick("content/buttonGroup/confirmButton", &VerifyRealNameView::OnConfirmClick);
  OnClick("content/buttonGroup/quitButton", &VerifyRealNameView::OnQuitClick);
  OnClick("content/buttonGroup/changeAccountButton", &VerifyRealNameView::OnChangeAccountClick);
}

void VerifyRealNameView::OnConfirmClick() {
  const Duration now = Runtime::Current().Clock().RealTime();
  // A press at 20.0 s moves the limit to 21.0 s. One at 20.6 s is dropped without extending the
  // wait, and one at 21.0 s counts again.
  if (now < next_confirm_) return;
  next_confirm_ = now + kConfirmPause;
  Log::Info("[MT] Click Confirm Button");
  // The texts go out as typed, blank ones included. `Type` is "0" from this form and "1" from the
  // Vietnamese one.
  handed_over_.Raise(
      LaunchSetRealNameView::Ok({{.Name = Require<Ui::InputField>("content/nameInput/InputField (Glyf)")->Value(),
                                  .IdCardNumber = Require<Ui::InputField>("content/idInput/InputField (Glyf)")->Value(),
                                  .Type = "0"}}));
}

// Unlike a change of account, this leaves the window in place; only its handlers are dropped.
void VerifyRealNameView::OnQuitClick() {
  Runtime::Current().RequestQuit();
  EndWith({QuitGame, "user quit game", kQuit.Localized()});
}

void VerifyRealNameView::OnChangeAccountClick() {
  Log::Info("[MT] Click Change Account Button");
  Destroy();
  SignOut();
  EndWith({ChangeAccount, "use chanege account", kChangedAccount.Localized()});
}

void VerifyRealNameView::EndWith(LaunchSetRealNameViewError error) {
  // Must come before `Clear`, or nobody would hear the error. Afterwards a press of confirm
  // reaches no one until a new handler subscribes.
  handed_over_.Raise(LaunchSetRealNameView::Err(std::move(error)));
  handed_over_.Clear();
}

Subscription VerifyRealNameViewVietnam::LaunchSetRealNameViewObservable(HandOver::Handler handler) {
  return Show()->handed_over_.Subscribe(std::move(handler));
}

void VerifyRealNameViewVietnam::OnCreate() {
  using Self = VerifyRealNameViewVietnam;
  OnClick("content/buttonGroup/submitButton", &Self::OnSubmitBtnClick);
  // Each part of a date has its own button, yet all three of a row open the same picker, which
  // fills in the whole date.
  for (const std::string_view part : {kDay, kMonth, kYear}) {
    OnClick(fmt::format("{}/{}/Button", RowPath(kBirthDate), part), &Self::OnBirthInputDaySelect);
    OnClick(fmt::format("{}/{}/Button", RowPath(kApprovalDate), part), &Self::OnApprovalDateInputDaySelect);
  }
}

// Sets labels only, so what the player has typed survives a change of language. That change
// matters even here, because a term without Vietnamese text is shown in the current language.
void VerifyRealNameViewVietnam::RefreshView() {
  DoLocalize(*LabelOf("title"), "realname/verify_realname");
  DoLocalize(*LabelOf(RowPath("desc")), "realname/verify_view_vnm_content", "realname/vnm_tips");
  for (const auto& [row, term] : kRowTerms) DoLocalize(*LabelOf(RowPath(row)), term);
}

void VerifyRealNameViewVietnam::DoLocalize(Ui::Text& label, std::string_view term, std::string_view term2) {
  Relabel(label, PreferVietnamese(term) + (IsBlank(term2) ? "" : PreferVietnamese(term2)));
}

// Each press raises, without the pause of the other form, and the handlers stay subscribed, so the
// player can correct an entry and submit again.
void VerifyRealNameViewVietnam::OnSubmitBtnClick() {
  LaunchSetRealNameViewResult typed{{.Name = Field("nameInput").Value(),
                                     .IdCardNumber = Field("idInput").Value(),
                                     .PhoneNumber = Field("phoneInput").Value(),
                                     .Email = Field("emailInput").Value(),
                                     .Address = Field("addressInput").Value(),
                                     .Type = "1",
                                     .ApprovalAuthPlace = Field("approvalAuthPlaceInput").Value()}};
  // Dates are handed over as three separate texts, not as a `DateTime`; even day 31 of month 2
  // passes through here unchanged.
  typed.BirthDay = Field(kBirthDate, kDay).Value();
  typed.BirthMonth = Field(kBirthDate, kMonth).Value();
  typed.BirthYear = Field(kBirthDate, kYear).Value();
  typed.ApprovalDateDay = Field(kApprovalDate, kDay).Value();
  typed.ApprovalDateMonth = Field(kApprovalDate, kMonth).Value();
  typed.ApprovalDateYear = Field(kApprovalDate, kYear).Value();
  handed_over_.Raise(LaunchSetRealNameView::Ok(std::move(typed)));
}

void VerifyRealNameViewVietnam::OnBirthInputDaySelect() {
  Log::Info("[MT] View VerifyRealNameViewVietnam OnBirthInputDaySelect Start");
  PickDate(kBirthDate, &VerifyRealNameViewVietnam::OnBirthDatePicked);
  Log::Info("[MT] View VerifyRealNameViewVietnam OnBirthInputDaySelect End");
}

void VerifyRealNameViewVietnam::OnApprovalDateInputDaySelect() {
  Log::Info("[MT] View VerifyRealNameViewVietnam OnApprovalDateInputDaySelect Start");
  PickDate(kApprovalDate, &VerifyRealNameViewVietnam::OnApprovalDatePicked);
  Log::Info("[MT] View VerifyRealNameViewVietnam OnApprovalDateInputDaySelect End");
}

void VerifyRealNameViewVietnam::OnBirthDatePicked(DateTime date) {
  Log::Info("[MT] View VerifyRealNameViewVietnam OnBirthDatePicked: {0}", date.ToString("yyyy-MM-dd"));
  FillDate(kBirthDate, date);
}

void VerifyRealNameViewVietnam::OnApprovalDatePicked(DateTime date) {
  Log::Info("[MT] View VerifyRealNameViewVietnam OnApprovalDatePicked: {0}", date.ToString("yyyy-MM-dd"));
  FillDate(kApprovalDate, date);
}

// Finds the row first and then the field inside it: the default `part` for a plain row, or the
// day, month or year input for a date row. The reference is borrowed from the window, so use it at
// once and do not store it.
Ui::InputField& VerifyRealNameViewVietnam::Field(std::string_view row, std::string_view part) const {
  return *Require(RowPath(row))->Require<Ui::InputField>(part);
}

void VerifyRealNameViewVietnam::PickDate(std::string_view row, DateHandler picked) {
  const auto typed =
      Utils::RealNameUtils::ParseDate(Field(row, kYear).Value(), Field(row, kMonth).Value(), Field(row, kDay).Value());
  // Blank or impossible parts leave `typed` empty. On 2024-05-20 the picker then opens at
  // 2005-05-20, for the approval date as well as the birth date.
  const DateTime opening = typed.value_or(Runtime::Current().Clock().LocalNow().AddYears(-kUsualAge));
  // The picker answers on Android's own thread, where the view must be neither touched nor let go.
  const auto fill = [view = weak_from_this(), picked](DateTime date) {
    // The window may be gone by the time a date is picked. `lock` then gives null, and
    // `IsDestroyed` covers a view that is destroyed but still referenced. This runs inside the
    // posted task, so the strong reference is both taken and released on the main thread.
    const auto live = std::static_pointer_cast<VerifyRealNameViewVietnam>(view.lock());
    if (live && !live->IsDestroyed()) (*live.*picked)(date);
  };
  // The callback only posts. It carries copies of `fill` and the date, since `PickDate` may have
  // returned long before the player chooses.
  ViviRor::Util::NativeUtil::Inst().CallShowDatePicker(
      [fill](DateTime date) { Runtime::Current().PostToMainThread([=] { fill(date); }); }, opening);
}

// Writes plain numbers without leading zeros: 5 March 2001 becomes "5", "3" and "2001".
// `ParseDate` reads these back, so the picker opens there the next time.
void VerifyRealNameViewVietnam::FillDate(std::string_view row, DateTime date) {
  Field(row, kDay).SetValue(std::to_string(date.Day()));
  Field(row, kMonth).SetValue(std::to_string(date.Month()));
  Field(row, kYear).SetValue(std::to_string(date.Year()));
}

}  // namespace Tavimor::RealName::UI
