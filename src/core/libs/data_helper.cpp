#include "core/libs/data_helper.h"

#include "base/files.h"
#include "base/url.h"
#include "core/libs/log_helper.h"
#include "platform/storage/preferences.h"
#include "sdkkit/files/file_util.h"

namespace Tavimor::Services::Core::Libs {
namespace {

namespace fs = std::filesystem;

template <typename Agent>
std::shared_ptr<Agent> Required(const AgentSlot<Agent>& slot) {
  auto agent = slot.Get();
  if (!agent) throw InvalidOperationError("DataHelper is used before it has its agents.");
  return agent;
}

/// Writes to the path that the guards judged: on its way, "package/new/../../x" would make a folder in the package.
void Write(const fs::path& path, std::string_view contents) {
  const fs::path target = fs::absolute(path).lexically_normal();
  CreateFolders(target.parent_path());
  ReplaceFile(target, contents);
}

}  // namespace

void IDataAgent::SetObject(std::string_view key, Json::Source value) {
  SetString(key, JsonHelper::Instance().ToJson(value, true));
}

void IFileAgent::WriteObject(Json::Source obj, const fs::path& path) {
  WriteFile(path, JsonHelper::Instance().ToJson(obj, true));
}

void DataHelper::Init(std::shared_ptr<IDataAgent> data, std::shared_ptr<IFileAgent> files, bool force) {
  if (IsInit() && !force) {
    return LogHelper::Instance().LogError(
        "请勿重复设置数据代理，如果需要重置代理，请将force参数改为true强制设置，重复设置数据代理可能造成当前数据状态丢"
        "失");
  }
  dataAgent.Set(std::move(data));
  fileAgent.Set(std::move(files));
  SetIsInit(true);
}

std::shared_ptr<IDataAgent> DataHelper::Data() const { return Required(dataAgent); }

std::shared_ptr<IFileAgent> DataHelper::Files() const { return Required(fileAgent); }

bool ConcreteDataFileAgent::HasKey(std::string_view key) { return Preferences::Instance().HasKey(key); }

void ConcreteDataFileAgent::SetInt(std::string_view key, int32_t value) { Preferences::Instance().SetInt(key, value); }

int32_t ConcreteDataFileAgent::GetInt(std::string_view key, int32_t default_value) {
  return Preferences::Instance().GetInt(key, default_value);
}

void ConcreteDataFileAgent::SetString(std::string_view key, std::string_view value) {
  Preferences::Instance().SetString(key, value);
}

std::string ConcreteDataFileAgent::GetString(std::string_view key, std::string_view default_value) {
  return Preferences::Instance().GetString(key, default_value);
}

void ConcreteDataFileAgent::SetFloat(std::string_view key, float value) {
  Preferences::Instance().SetFloat(key, value);
}

float ConcreteDataFileAgent::GetFloat(std::string_view key, float default_value) {
  return Preferences::Instance().GetFloat(key, default_value);
}

void ConcreteDataFileAgent::DeleteKey(std::string_view key) { Preferences::Instance().DeleteKey(key); }

void ConcreteDataFileAgent::DeleteData() { Preferences::Instance().DeleteAll(); }

fs::path ConcreteDataFileAgent::InternalPersistentPath() { return ViviRor::Util::FileUtil::InternalPersistentPath(); }

void ConcreteDataFileAgent::WriteFile(const fs::path& path, std::string_view contents) {
  const Folders& folders = Runtime::Current().Folders();
  if (IsInsideFolder(path, folders.Package) || IsInsideFolder(path, folders.Assets))
    return Log::Error("非编辑器环境下无法向只读资源目录写入文件: {}", path.string());
  Write(path, contents);
}

std::string ConcreteDataFileAgent::ReadFile(const fs::path& path) { return ReadFileText(path); }

void ConcreteDataFileAgent::WriteByte(const fs::path& path, std::string_view contents) {
  if (!IsInsideFolder(path, Runtime::Current().Folders().Data))
    return Log::Error("非编辑器环境下无法向持久化数据目录之外写入文件: {}", path.string());
  Write(path, contents);
}

std::string ConcreteDataFileAgent::ReadByte(const fs::path& path) {
  const std::optional<Url> url = Url::Parse(path.native());
  return ReadFileBytes(url && url->Scheme == "file" ? fs::path(PercentDecode(url->Path)) : path);
}

bool ConcreteDataFileAgent::Exists(const fs::path& path) { return FileExists(path); }

void ConcreteDataFileAgent::DeleteFile(const fs::path& path) { RemoveFile(path); }

void InstallDefaultAgents() {
  LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), false);
  LogHelper::SetIsShowLog(true);
  JsonHelper::Instance().Inject(std::make_shared<QuillJson>());
  const auto storage = std::make_shared<ConcreteDataFileAgent>();
  DataHelper::Instance().Init(storage, storage, false);
}

}  // namespace Tavimor::Services::Core::Libs
