#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/fields.h"
#include "core/libs/injection.h"
#include "core/libs/singleton.h"

namespace Tavimor::Services::Core::Libs {

enum class LogType { Log, Warning, Error };

/// One entry of the in-memory log.
struct LogData {
  static constexpr int kNoTag = -1;

  LogType logType = LogType::Log;
  std::string Tag1;
  int Tag2 = kNoTag;
  std::string data;
  /// When it was made, as `TimeUtil::Unix` counts.
  int64_t UnixTick = 0;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("logType", &LogData::logType), Json::Field("Tag1", &LogData::Tag1),
                        Json::Field("Tag2", &LogData::Tag2), Json::Field("data", &LogData::data),
                        Json::Field("UnixTick", &LogData::UnixTick));
  }
};

/// A log whose entries carry a text tag or a number tag, and can be searched. Called from any thread.
class ILog {
 public:
  using Lines = std::optional<std::vector<std::string>>;

  virtual ~ILog() = default;

  void Log(std::string_view data, std::string_view tag = {}) { AddLog(data, LogType::Log, tag, LogData::kNoTag); }
  void Log(std::string_view data, int tag) { AddLog(data, LogType::Log, {}, tag); }
  void LogWarning(std::string_view message, std::string_view tag = {}) {
    AddLog(message, LogType::Warning, tag, LogData::kNoTag);
  }
  void LogWarning(std::string_view message, int tag) { AddLog(message, LogType::Warning, {}, tag); }
  void LogError(std::string_view message, std::string_view tag = {}) {
    AddLog(message, LogType::Error, tag, LogData::kNoTag);
  }
  void LogError(std::string_view message, int tag) { AddLog(message, LogType::Error, {}, tag); }

  /// Writes to the engine log, and keeps nothing.
  virtual void ShowLog(std::string_view data, LogType logType) = 0;
  virtual void AddLog(std::string_view data, LogType logType, std::string_view tag1, int tag2) = 0;
  /// Appends the entries of a JSON array.
  virtual void ReadLog(std::string_view data) = 0;
  virtual void ClearLog() = 0;

  virtual Lines GetAllLog() const = 0;
  /// Each returns whether any entry matches, and puts the texts of those that do into `result`.
  virtual bool FindLog(std::string_view keyword, Lines& result) const = 0;
  virtual bool FindTagLog(std::string_view tag, Lines& result) const = 0;
  virtual bool FindTagLog(int tag, Lines& result) const = 0;
};

/// The log facade of the services, usable from any thread. Without an agent it drops everything.
class LogHelper final : public Singleton<LogHelper>, public ILog, public InitEx<ILog> {
 public:
  /// Whether entries also go to the engine log.
  static bool IsShowLog() { return Instance().show_log_; }
  static void SetIsShowLog(bool value) { Instance().show_log_ = value; }

  void Init(std::shared_ptr<ILog> agent, bool force) override;

  void ShowLog(std::string_view data, LogType logType) override;
  void AddLog(std::string_view data, LogType logType, std::string_view tag1, int tag2) override;
  void ReadLog(std::string_view data) override;
  void ClearLog() override;
  Lines GetAllLog() const override;
  bool FindLog(std::string_view keyword, Lines& result) const override;
  bool FindTagLog(std::string_view tag, Lines& result) const override;
  bool FindTagLog(int tag, Lines& result) const override;

 private:
  AgentSlot<ILog> _agent;
  std::atomic<bool> show_log_ = false;
};

/// Keeps every entry in memory until it is cleared. A search without a match gives an absent result.
class ConcreteLog final : public ILog {
 public:
  void ShowLog(std::string_view data, LogType logType) override;
  void AddLog(std::string_view data, LogType logType, std::string_view tag1, int tag2) override;
  void ReadLog(std::string_view data) override;
  void ClearLog() override;
  Lines GetAllLog() const override;
  bool FindLog(std::string_view keyword, Lines& result) const override;
  bool FindTagLog(std::string_view tag, Lines& result) const override;
  bool FindTagLog(int tag, Lines& result) const override;

 private:
  void Append(LogData entry);
  std::vector<std::string> Texts(const std::function<bool(const LogData&)>& matches) const;

  mutable std::mutex mutex_;
  std::vector<LogData> logDatas;
};

}  // namespace Tavimor::Services::Core::Libs
