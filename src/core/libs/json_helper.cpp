#include "core/libs/json_helper.h"

#include "core/libs/data_helper.h"
#include "core/libs/log_helper.h"

namespace Tavimor::Services::Core::Libs {

std::string JsonHelper::ToJson(Json::Source value, bool isPretty) {
  const auto agent = AgentFor("ToJson");
  return agent ? agent->ToJson(value, isPretty) : "";
}

void JsonHelper::ParseJsonInto(std::string_view text, Json::Target target) {
  if (const auto agent = AgentFor("ParseJson")) agent->ParseJsonInto(text, target);
}

void JsonHelper::SaveJson(Json::Source obj, const std::filesystem::path& filePath, bool isPretty) {
  if (const auto agent = AgentFor("SaveJson")) agent->SaveJson(obj, filePath, isPretty);
}

void JsonHelper::LoadJsonInto(const std::filesystem::path& filePath, Json::Target target) {
  if (const auto agent = AgentFor("LoadJson")) agent->LoadJsonInto(filePath, target);
}

std::shared_ptr<IJson> JsonHelper::AgentFor(std::string_view operation) const {
  auto agent = json.Get();
  if (!agent) LogHelper::Instance().LogError(fmt::format("{} fail, IJson is null", operation));
  return agent;
}

std::string QuillJson::ToJson(Json::Source value, bool isPretty) { return value.Write({.Indented = isPretty}); }

void QuillJson::ParseJsonInto(std::string_view json, Json::Target target) { target.Read(json); }

void QuillJson::SaveJson(Json::Source obj, const std::filesystem::path& filePath, bool isPretty) {
  DataHelper::Instance().WriteFile(filePath, ToJson(obj, isPretty));
}

void QuillJson::LoadJsonInto(const std::filesystem::path& filePath, Json::Target target) {
  target.Read(DataHelper::Instance().ReadFile(filePath));
}

}  // namespace Tavimor::Services::Core::Libs
