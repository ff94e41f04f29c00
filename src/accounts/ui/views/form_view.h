#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/sdk/state/results.h"
#include "accounts/ui/toolkit/view.h"
#include "platform/ui/controls.h"

// The pieces that the account views share. Main thread only.
namespace Tavimor::Services::Accounts::Sdk::UI {

using namespace Utils::UI;

using InputFields = std::vector<Ref<Ui::InputField>>;

inline constexpr uint8_t kPhoneNumberLength = 11;
inline constexpr uint8_t kSmsCodeLength = 6;

/// Password fields with their two buttons: `See` shows while the passwords are in clear, and `NotSee` while not.
struct PasswordReveal {
  InputFields Passwords;
  Ref<Ui::Button> See, NotSee;

  void SetRevealed(bool revealed) const;
};

/// The privacy consent of one panel, on that panel's toggle "PrivacyTog".
class PrivacyConsent : public Component {
 public:
  /// `shaken` is what trembles when consent is missing.
  static Ref<PrivacyConsent> AddTo(const Ref<Node>& panel, const Ref<Node>& shaken);

  /// Withdraws it, and shows the toggle if the distro asks for consent at all.
  void Reset();
  /// Whether the player may go on. If not, the panel shakes and the toggle's red frame blinks.
  bool Demand();

 private:
  void OnCreate() override;
  void OnDisable() override { StopShaking(); }
  Task<> TwinkleRedStroke(CancellationToken token);
  void StopShaking();
  void ReturnToOrigin();
  void ShowRedFrame(bool shown) const;

  Ref<Ui::Toggle> toggle_;
  Ref<Ui::Rect> shaken_;
  std::optional<Vec2> origin_;  // while it is displaced
  Routine shake_;
};

/// A view of the account window. It finds its widgets by name, and listens to events until it is destroyed.
class FormView : public BaseUIView {
 protected:
  void Listen(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }
  void OnDestroy() override { subscriptions_.clear(); }

  /// Has the text on `node` follow a term in the current language.
  static void Localize(const Ref<Node>& node, const std::string& term);

  /// The button on `node`, whose click now calls `handler`. With a term, its caption follows that.
  template <typename View, typename Ignored>
  Ref<Ui::Button> Wire(const Ref<Node>& node, Ignored (View::*handler)(), const std::string& term = {}) {
    const auto button = node->Require<Ui::Button>();
    Listen(button->Clicked.Subscribe([view = static_cast<View*>(this), handler] { (void)(view->*handler)(); }));
    if (!term.empty()) Localize(node->Require("Text"), term);
    return button;
  }

  /// The input field on `node`. With a term, its placeholder follows that.
  static Ref<Ui::InputField> Field(const Ref<Node>& node, const std::string& term);
  /// One that cuts off what is typed beyond `length`.
  Ref<Ui::InputField> Field(const Ref<Node>& node, const std::string& term, uint8_t length);
  static void Clear(const InputFields& fields);

  /// Has the button count down after any view has sent a code. Gives the seconds left of a wait that it resumes.
  std::optional<float> FollowCodeCountdown(const Ref<Ui::Button>& sendButton);
  /// Has the fields show their "DiffImage" for a moment, when a flow finds that the two passwords differ.
  void FollowPasswordDiff(const InputFields& fields);
  /// Shows the title's regional logo where the distro requires it.
  void PlaceRegionalLogo() const;

  /// Both write to the services' log; the second appends the outcome, as in "(True, text)".
  static void Note(std::string_view line);
  static void Note(std::string_view prefix, const Outcome& outcome);

 private:
  std::vector<Subscription> subscriptions_;
};

}  // namespace Tavimor::Services::Accounts::Sdk::UI
