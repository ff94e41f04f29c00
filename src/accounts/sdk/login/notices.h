#pragma once

#include <optional>
#include <string>

#include "accounts/sdk/hooks/common_ui_util.h"
#include "accounts/sdk/state/results.h"

// What the flows show the player. Main thread only.
namespace Tavimor::Services::Accounts {

namespace GenericLoginResultExtensions {

/// Shows a sign-in's result as a toast or a dialog, and gives its text. With the `account` that was typed, an unknown
/// one is suggested to the registration view.
Outcome ShowUINotification(const LoginGenericResult& result, const std::optional<std::string>& account = {});

}  // namespace GenericLoginResultExtensions

/// The hooks of `CommonUiUtil`, under the controller's `ShowLoadingTransformParent`.
namespace Notices {

/// For how long a request may cover the view.
inline constexpr float kRequestSeconds = 15;

void Toast(const std::string& message);
/// Toasts the message, and passes the outcome on.
Outcome Toasted(Outcome outcome);
void ShowLoading(float seconds);
void HideLoading();
/// A dialog with the confirm button alone, under a parent of choice.
void Inform(const Ref<Node>& parent, const std::string& title, const std::string& content,
            const Action& onConfirm = {});
/// A dialog with the labelled buttons "confirm" and "cancel".
void Ask(const Ref<Node>& parent, const std::string& title, const std::string& content, const Action& onConfirm,
         const Action& onCancel = {});

/// Logs that a logout has ended, and gives its outcome.
Outcome LogLogoutEnd();

}  // namespace Notices
}  // namespace Tavimor::Services::Accounts
