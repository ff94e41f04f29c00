#pragma once

#include "base/date_time.h"
#include "realname/model.h"
#include "realname/views/overlay_view.h"

// The forms only collect what is typed; checking and sending it is the verification policies' work.
namespace Tavimor::RealName::UI {

using HandOver = Event<LaunchSetRealNameView>;

/// A panel without logic, which the game shows and hides. Main thread only.
class RealNameGuideView : public OverlayView<RealNameGuideView> {
 public:
  static constexpr std::string_view kTemplate = "Prefabs/RealNameGuideView";

 private:
  void OnCreate() override { Owner().KeepAcrossScenes(); }
};

/// The form for mainland China. Main thread only.
class VerifyRealNameView : public OverlayView<VerifyRealNameView> {
 public:
  static constexpr std::string_view kTemplate = "Prefabs/VerifyRealNameView";

  /// Shows the form. `handler` gets what is typed at each press of confirm, at most once a second, until it gets an
  /// error: the player has chosen to change account or to quit, and that has begun.
  static Subscription LaunchSetRealNameViewObservable(HandOver::Handler handler);

  void OnConfirmClick();
  void OnQuitClick();
  void OnChangeAccountClick();

 private:
  void OnCreate() override;
  void EndWith(LaunchSetRealNameViewError error);

  HandOver handed_over_;
  /// A reading of the real-time clock.
  Duration next_confirm_{};
};

/// The form for Vietnam, labelled in Vietnamese whatever the game's language. It has no way out but to be accepted.
/// Main thread only.
class VerifyRealNameViewVietnam : public LocalizedOverlayView<VerifyRealNameViewVietnam> {
 public:
  static constexpr std::string_view kTemplate = "Prefabs/VerifyRealNameViewVietnam";

  /// Shows the form. `handler` gets what is typed at each press of submit.
  static Subscription LaunchSetRealNameViewObservable(HandOver::Handler handler);

  void RefreshView() override;
  /// Each term in Vietnamese, or else in the current language.
  static void DoLocalize(Ui::Text& label, std::string_view term, std::string_view term2 = {});

  void OnSubmitBtnClick();
  /// These open the device's date picker, at the date that is typed or else 19 years ago.
  void OnBirthInputDaySelect();
  void OnApprovalDateInputDaySelect();
  void OnBirthDatePicked(DateTime date);
  void OnApprovalDatePicked(DateTime date);

 private:
  using DateHandler = void (VerifyRealNameViewVietnam::*)(DateTime);

  void OnCreate() override;
  /// `part` names one of the row's input fields.
  Ui::InputField& Field(std::string_view row, std::string_view part = "InputField (Glyf)") const;
  void PickDate(std::string_view row, DateHandler picked);
  void FillDate(std::string_view row, DateTime date);

  HandOver handed_over_;
};

}  // namespace Tavimor::RealName::UI
