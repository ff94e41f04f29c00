#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/event.h"
#include "platform/android/java_object.h"
#include "sdkkit/ui/singleton.h"

namespace ViviRor::Util {

/// Hands the date that the user picks to a callback, once, on the Android UI thread.
class DateCallback : public std::enable_shared_from_this<DateCallback> {
 public:
  explicit DateCallback(std::function<void(DateTime)> callback);

  /// The picked day at midnight, without an offset.
  Event<DateTime> _onDateSet;

  /// The Java listener for a date picker, which keeps this object alive.
  Android::JavaObject NewListener();
  /// Android counts months from 0.
  void onDateSet(int year, int monthOfYear, int dayOfMonth);
  void Dispose() { _onDateSet.Clear(); }
};

/// Services of the Android side: the country, the store's availability and the date picker. Get it on the main thread.
class NativeUtil : public Singleton<NativeUtil> {
 public:
  /// The ISO 3166 country of the default locale; empty when it has none.
  static std::string GetCountryCode();
  /// Only iOS has one.
  static std::string GetLocaleIdentifier() { return {}; }

  /// False in a build for another channel, and after any failure.
  bool callIsGooglePlayServicesAvailable() const;
  bool callIsGooglePlayGamesInstalled() const;

  /// `callback` runs on the Android UI thread, or never if the user cancels or the picker cannot be opened.
  void CallShowDatePicker(std::function<void(DateTime)> callback, DateTime openDate) const;

  std::function<void()> OnTakeScreenAction;
  std::function<void()> OnRecordVideoAction;
  void OnTakeScreenShot() const;
  void OnRecordVideo() const;

  // Features of iOS. They are here so that one game builds for both systems, and do nothing on Android.
  bool IsRecordVideo() const { return false; }
  bool CheckPhotoLibraryAccess() const { return false; }
  void ShowSimpleDialog(std::string_view /*title*/, std::string_view /*content*/, std::string_view /*btnContent*/) {}
  void ShowDialogWithExit(std::string_view /*title*/, std::string_view /*content*/, std::string_view /*btnContent*/) {}
  void AddScreenShotAndRecordVideoCb() {}
  void ShowScreenShotOrVideoRecordDialog() {}
  void RequestReview() {}
  void RequestPhotoLibraryAccess() {}
};

/// Android's run-time permissions, for any thread.
namespace PermissionUtil {

/// Whether all are granted. Throws `ArgumentError` for an empty list, and `JavaError` when the call fails.
bool CheckPermissions(const std::vector<std::string_view>& permissions);

namespace AndroidPermissions {
inline constexpr std::string_view READ_CALENDAR = "android.permission.READ_CALENDAR";
inline constexpr std::string_view WRITE_CALENDAR = "android.permission.WRITE_CALENDAR";
inline constexpr std::string_view CAMERA = "android.permission.CAMERA";
inline constexpr std::string_view WRITE_CONTACTS = "android.permission.WRITE_CONTACTS";
inline constexpr std::string_view GET_ACCOUNTS = "android.permission.GET_ACCOUNTS";
inline constexpr std::string_view READ_CONTACTS = "android.permission.READ_CONTACTS";
inline constexpr std::string_view ACCESS_FINE_LOCATION = "android.permission.ACCESS_FINE_LOCATION";
inline constexpr std::string_view ACCESS_COARSE_LOCATION = "android.permission.ACCESS_COARSE_LOCATION";
inline constexpr std::string_view RECORD_AUDIO = "android.permission.RECORD_AUDIO";
inline constexpr std::string_view READ_CALL_LOG = "android.permission.READ_CALL_LOG";
inline constexpr std::string_view READ_PHONE_STATE = "android.permission.READ_PHONE_STATE";
inline constexpr std::string_view CALL_PHONE = "android.permission.CALL_PHONE";
inline constexpr std::string_view WRITE_CALL_LOG = "android.permission.WRITE_CALL_LOG";
inline constexpr std::string_view USE_SIP = "android.permission.USE_SIP";
inline constexpr std::string_view PROCESS_OUTGOING_CALLS = "android.permission.PROCESS_OUTGOING_CALLS";
inline constexpr std::string_view ADD_VOICEMAIL = "android.permission.ADD_VOICEMAIL";
inline constexpr std::string_view BODY_SENSORS = "android.permission.BODY_SENSORS";
inline constexpr std::string_view READ_SMS = "android.permission.READ_SMS";
inline constexpr std::string_view RECEIVE_WAP_PUSH = "android.permission.RECEIVE_WAP_PUSH";
inline constexpr std::string_view RECEIVE_MMS = "android.permission.RECEIVE_MMS";
inline constexpr std::string_view RECEIVE_SMS = "android.permission.RECEIVE_SMS";
inline constexpr std::string_view SEND_SMS = "android.permission.SEND_SMS";
inline constexpr std::string_view READ_EXTERNAL_STORAGE = "android.permission.READ_EXTERNAL_STORAGE";
inline constexpr std::string_view WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";
}  // namespace AndroidPermissions

}  // namespace PermissionUtil
}  // namespace ViviRor::Util
