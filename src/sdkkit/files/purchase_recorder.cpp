#include "sdkkit/files/purchase_recorder.h"

#include "platform/android/java_bridge.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/files/json_util.h"

namespace ViviRor::Util::PurchaseRecorder {
namespace {

using Records = std::vector<std::string>;

struct PurchaseLog {
  std::optional<Records> Entries;
};

std::optional<Records>& Loaded() { return Runtime::Current().Get<PurchaseLog>().Entries; }

const std::string& Password() { return Runtime::Current().Settings().PurchaseLogPassword; }

}  // namespace

std::filesystem::path FilePath() { return Runtime::Current().Folders().Data / "purchase_records.bytes"; }

Records& records() {
  if (!Loaded()) LoadRecords();
  return *Loaded();
}

void SetRecords(Records entries) { Loaded() = std::move(entries); }

void RecordPurchase(std::string_view name, std::string_view /*orderId*/) {
  const DateTime now = Runtime::Current().Clock().LocalNow();
  records().push_back(fmt::format("{};{}", name, now.ToString("yyyy-MM-dd HH:mm:ss")));
  SaveRecords();
}

void LoadRecords() {
  if (FileUtil::Exists(FilePath())) Log::Info("AfterSave:{}", FileUtil::ReadFile(FilePath()));
  SetRecords(JsonUtil::LoadJsonWithCrypt<Records>(FilePath(), Password()).value_or(Records()));
}

void SaveRecords() {
  const std::string text = JsonUtil::ToJsonWithCrypt(records(), Password());
  Log::Info("SaveContent:{}", text);
  FileUtil::WriteFile(FilePath(), text);
}

void ShowRecords(const Records& entries) {
  Android::JavaBridge& java = Android::JavaBridge::Instance();
  java.FindClass("com.tavimorsdk.purchaserecorder.PurchaseManager")
      .CallStatic("showInfos", java.CurrentActivity(), entries);
}

}  // namespace ViviRor::Util::PurchaseRecorder
