/*
 * Reaches Android services through the Java bridge: the default locale's country, the store agent,
 * the date picker and the permission check. The store queries turn failures into false. The date
 * picker passes through three steps: a runnable goes to the UI thread, the dialog opens there, and
 * its listener hands the chosen day to a shared `DateCallback`, which then empties itself.
 */
#include "sdkkit/util/native_util.h"

#include "base/scope_exit.h"
#include "base/text.h"
#include "platform/android/java_bridge.h"
#include "sdkkit/agent/agent_hub.h"

namespace ViviRor::Util {

using Android::JavaBridge;
using Android::JavaObject;
using Android::JavaValue;

namespace {

/// Null when the app has no such class.
JavaObject FindOptionalClass(std::string_view name) {
  try {
    return JavaBridge::Instance().FindClass(name);
  } catch (const Android::JavaError& error) {
    // The error text begins with the Java exception's class name, which is how an absent class is
    // told from other failures. Those are passed on.
    if (std::string_view(error.what()).starts_with("java.lang.ClassNotFoundException")) return {};
    throw;
  }
}

bool AskStoreAgent(std::string_view method) {
  try {
    // An absent class skips to the log line below, and an exception goes to the handler; both end
    // in the false at the bottom.
    if (const JavaObject agent = FindOptionalClass("com.tavimor.sdk.agent.GooglePlaySpecialAgent")) {
      return agent.CallStatic<bool>(method);
    }
    Log::Info(
        "[MT] GooglePlaySpecialAgent class not found,api: {} 将默认返回false。如果当前不是谷歌包体实机运行，请忽略",
        method);
  } catch (const std::exception& error) {
    Log::Info("[MT] Exception when calling {}: {},如果当前不是谷歌包体实机运行。请忽略", method, error.what());
  }
  return false;
}

/// On the Android UI thread.
void ShowDatePicker(const JavaObject& activity, DateCallback& callback, DateTime date) {
  JavaBridge& bridge = JavaBridge::Instance();
  // The dollar sign is Java's binary name for a nested class, here `R.style`.
  const auto theme = bridge.FindClass("android.R$style").GetStatic<int32_t>("Theme_DeviceDefault_Light_Dialog_Alert");
  // The dialog counts months from 0, so December goes in as 11; `onDateSet` adds the 1 back.
  bridge.FindClass("android.app.DatePickerDialog")
      .New(activity, theme, callback.NewListener(), date.Year(), date.Month() - 1, date.Day())
      .Call("show");
}

}  // namespace

DateCallback::DateCallback(std::function<void(DateTime)> callback) {
  // An empty function is kept out of the event, because calling one would throw.
  if (callback) _onDateSet.Add(std::move(callback));
}

JavaObject DateCallback::NewListener() {
  // `shared_from_this` requires that a `shared_ptr` already owns this object. The copy in the
  // listener then keeps it alive after `CallShowDatePicker` has returned.
  return JavaBridge::Instance().NewProxy(
      "android.app.DatePickerDialog$OnDateSetListener",
      [self = shared_from_this()](std::string_view, const JavaValue::Array& arguments) {  // the view comes first
        self->onDateSet(arguments.at(1).As<int32_t>(), arguments.at(2).As<int32_t>(), arguments.at(3).As<int32_t>());
      });
}

void DateCallback::onDateSet(int year, int monthOfYear, int dayOfMonth) {
  // Clears the event after the handlers have run, even if one throws, so a second report of a date
  // reaches nobody.
  const ScopeExit once([this] { Dispose(); });
  _onDateSet.Raise(DateTime(year, monthOfYear + 1, dayOfMonth));
}

std::string NativeUtil::GetCountryCode() {
  const JavaObject locale = JavaBridge::Instance().FindClass("java.util.Locale").CallStatic<JavaObject>("getDefault");
  return locale.Call<std::string>("getCountry");
}

bool NativeUtil::callIsGooglePlayServicesAvailable() const { return AskStoreAgent("isGooglePlayServicesAvailable"); }

bool NativeUtil::callIsGooglePlayGamesInstalled() const { return AskStoreAgent("isGooglePlayGamesInstalled"); }

void NativeUtil::CallShowDatePicker(std::function<void(DateTime)> callback, DateTime openDate) const {
  const auto picked = std::make_shared<DateCallback>(std::move(callback));
  try {
    const JavaObject activity = Agent::AgentHub::Instance().engineActivity();
    // Captures by value, since the runnable may run after this method has returned and its locals
    // are gone.
    const auto show = [=](std::string_view, const JavaValue::Array&) { ShowDatePicker(activity, *picked, openDate); };
    activity.Call("runOnUiThread", JavaBridge::Instance().NewProxy("java.lang.Runnable", show));
  } catch (const std::exception& error) {
    Log::Error("[MT] Exception when calling ShowDatePickerAndoird: {}", error.what());
    // Lets go of the caller's function even if a runnable already made still holds `picked`.
    picked->Dispose();
  }
}

void NativeUtil::OnTakeScreenShot() const {
  // The action is optional; without one the event passes unnoticed.
  if (OnTakeScreenAction) OnTakeScreenAction();
}

void NativeUtil::OnRecordVideo() const {
  if (OnRecordVideoAction) OnRecordVideoAction();
}

bool PermissionUtil::CheckPermissions(const std::vector<std::string_view>& permissions) {
  if (permissions.empty()) throw ArgumentError("There is no permission to check.");
  // The Java method takes a single string, so CAMERA and READ_SMS travel as
  // "android.permission.CAMERA;android.permission.READ_SMS".
  return JavaBridge::Instance()
      .FindClass("com.tavimorsdk.sdkbridge.util.PermissionUtil")
      .CallStatic<bool>("checkPermissions", Join(permissions, ";"));
}

}  // namespace ViviRor::Util
