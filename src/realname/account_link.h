#pragma once

#include <string>
#include <string_view>

#include "base/async/waits.h"
#include "sdkkit/config/sdk_type.h"

// What this folder needs of the account SDK: who is signed in, the texts, and its windows on the SDK canvas. Main
// thread only.
namespace Tavimor::RealName {

/// The user's id in decimal, and the account's e-mail address. While nobody is signed in they are "0" and empty.
std::string SignedInUid();
std::string SignedInEmail();
ViviRor::Config::UniversalSdkType SessionLoginType();
void SignOut();

/// A text for the player: its key in the localization table, and what stands in where that has none.
struct Term {
  std::string_view Key;
  std::string_view Default;

  std::string Localized() const;
  /// The law in Vietnam asks for Vietnamese, whatever the game's language.
  std::string InVietnamese() const;
};

void ShowToast(const std::string& text);
/// It closes by itself after 30 seconds.
void ShowLoading();
void HideLoading();

/// Shows the loading window until `work` has ended, however it does. Ends on the main thread.
template <typename T>
Task<T> BehindLoadingWindow(Task<T> work) {
  ShowLoading();
  co_await WhenDone(work);
  co_await OnMainThread();
  HideLoading();
  co_return co_await std::move(work);
}

}  // namespace Tavimor::RealName
