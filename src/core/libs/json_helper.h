#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/json/erased.h"
#include "core/libs/injection.h"
#include "core/libs/singleton.h"

// A source that reads or writes through these includes "base/json/json.h".
namespace Tavimor::Services::Core::Libs {

/// Turns values into JSON and back. Called from any thread. Read an `optional` where the text may be blank or null.
class IJson {
 public:
  virtual ~IJson() = default;

  virtual std::string ToJson(Json::Source value, bool isPretty) = 0;
  virtual void ParseJsonInto(std::string_view json, Json::Target target) = 0;
  virtual void SaveJson(Json::Source obj, const std::filesystem::path& filePath, bool isPretty) = 0;
  virtual void LoadJsonInto(const std::filesystem::path& filePath, Json::Target target) = 0;

  template <typename T>
  T ParseJson(std::string_view json) {
    T value{};
    ParseJsonInto(json, Json::Target(value));
    return value;
  }

  template <typename T>
  T LoadJson(const std::filesystem::path& filePath) {
    T value{};
    LoadJsonInto(filePath, Json::Target(value));
    return value;
  }
};

/// The JSON facade of the services, usable from any thread. Without an agent it logs an error and gives empty values.
class JsonHelper final : public Singleton<JsonHelper>, public IJson, public Injectable<IJson> {
 public:
  void Inject(std::shared_ptr<IJson> agent) override { json.Set(std::move(agent)); }

  std::string ToJson(Json::Source value, bool isPretty) override;
  void ParseJsonInto(std::string_view text, Json::Target target) override;
  void SaveJson(Json::Source obj, const std::filesystem::path& filePath, bool isPretty) override;
  void LoadJsonInto(const std::filesystem::path& filePath, Json::Target target) override;

 private:
  std::shared_ptr<IJson> AgentFor(std::string_view operation) const;

  AgentSlot<IJson> json;
};

/// The library's own serializer with its default settings. Files go through `DataHelper`.
class QuillJson final : public IJson {
 public:
  std::string ToJson(Json::Source value, bool isPretty) override;
  void ParseJsonInto(std::string_view json, Json::Target target) override;
  void SaveJson(Json::Source obj, const std::filesystem::path& filePath, bool isPretty) override;
  void LoadJsonInto(const std::filesystem::path& filePath, Json::Target target) override;
};

namespace QuillJsonExtension {

/// Parses `json`; on any error, logs it and gives `defaultValue`.
template <typename T>
T ToJsonOrDefault(std::string_view json, T defaultValue) {
  try {
    return QuillJson().ParseJson<T>(json);
  } catch (const std::exception&) {
    Log::Exception(std::current_exception());
    return defaultValue;
  }
}

}  // namespace QuillJsonExtension
}  // namespace Tavimor::Services::Core::Libs
