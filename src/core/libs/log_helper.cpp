#include "core/libs/log_helper.h"

#include "base/json/json.h"
#include "core/libs/json_helper.h"
#include "core/libs/time_util.h"

namespace Tavimor::Services::Core::Libs {
namespace {

bool NothingToSearch(ILog::Lines& result) {
  result.emplace();
  return false;
}

bool Report(std::vector<std::string> matches, ILog::Lines& result) {
  result = matches.empty() ? std::nullopt : ILog::Lines(std::move(matches));
  return result.has_value();
}

}  // namespace

void LogHelper::Init(std::shared_ptr<ILog> agent, bool force) {
  if (IsInit() && !force) {
    return LogError(
        "请勿重复设置log代理，如果需要重置代理，请将force参数改为true强制设置，重置log代理可能造成当前日志数据丢失");
  }
  _agent.Set(std::move(agent));
  SetIsInit(true);
}

void LogHelper::ShowLog(std::string_view data, LogType logType) {
  if (const auto agent = _agent.Get()) agent->ShowLog(data, logType);
}

void LogHelper::AddLog(std::string_view data, LogType logType, std::string_view tag1, int tag2) {
  if (const auto agent = _agent.Get()) agent->AddLog(data, logType, tag1, tag2);
}

void LogHelper::ReadLog(std::string_view data) {
  if (const auto agent = _agent.Get()) agent->ReadLog(data);
}

void LogHelper::ClearLog() {
  if (const auto agent = _agent.Get()) agent->ClearLog();
}

ILog::Lines LogHelper::GetAllLog() const {
  const auto agent = _agent.Get();
  return agent ? agent->GetAllLog() : std::nullopt;
}

bool LogHelper::FindLog(std::string_view keyword, Lines& result) const {
  const auto agent = _agent.Get();
  return agent ? agent->FindLog(keyword, result) : NothingToSearch(result);
}

bool LogHelper::FindTagLog(std::string_view tag, Lines& result) const {
  const auto agent = _agent.Get();
  return agent ? agent->FindTagLog(tag, result) : NothingToSearch(result);
}

bool LogHelper::FindTagLog(int tag, Lines& result) const {
  const auto agent = _agent.Get();
  return agent ? agent->FindTagLog(tag, result) : NothingToSearch(result);
}

void ConcreteLog::ShowLog(std::string_view data, LogType logType) {
  if (logType == LogType::Error) return Tavimor::Log::Error(data);
  if (logType == LogType::Warning) return Tavimor::Log::Warning(data);
  Tavimor::Log::Info(data);
}

void ConcreteLog::AddLog(std::string_view data, LogType logType, std::string_view tag1, int tag2) {
  Append({logType, std::string(tag1), tag2, std::string(data), TimeUtil::Unix(Runtime::Current().Clock().LocalNow())});
  if (LogHelper::IsShowLog()) ShowLog(data, logType);
}

void ConcreteLog::ReadLog(std::string_view data) {
  auto entries = JsonHelper::Instance().ParseJson<std::optional<std::vector<LogData>>>(data);
  if (!entries) return;
  for (LogData& entry : *entries) Append(std::move(entry));
}

void ConcreteLog::ClearLog() {
  const std::lock_guard lock(mutex_);
  logDatas.clear();
}

ILog::Lines ConcreteLog::GetAllLog() const {
  return Texts([](const LogData&) { return true; });
}

bool ConcreteLog::FindLog(std::string_view keyword, Lines& result) const {
  return Report(Texts([&](const LogData& entry) { return Contains(entry.data, keyword); }), result);
}

bool ConcreteLog::FindTagLog(std::string_view tag, Lines& result) const {
  return Report(Texts([&](const LogData& entry) { return entry.Tag1 == tag; }), result);
}

bool ConcreteLog::FindTagLog(int tag, Lines& result) const {
  return Report(Texts([&](const LogData& entry) { return entry.Tag2 == tag; }), result);
}

void ConcreteLog::Append(LogData entry) {
  const std::lock_guard lock(mutex_);
  logDatas.push_back(std::move(entry));
}

std::vector<std::string> ConcreteLog::Texts(const std::function<bool(const LogData&)>& matches) const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const LogData& entry : logDatas)
    if (matches(entry)) texts.push_back(entry.data);
  return texts;
}

}  // namespace Tavimor::Services::Core::Libs
