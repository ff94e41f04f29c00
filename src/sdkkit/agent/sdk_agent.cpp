#include "sdkkit/agent/sdk_agent.h"

#include "platform/runtime/log.h"
#include "platform/scene/scene.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/files/json_util.h"

namespace ViviRor::Agent {

SdkAgent::SdkAgent() { Accept("recvSdkInitSuccess", &SdkAgent::recvSdkInitSuccess); }

AgentHub& SdkAgent::Hub() { return AgentHub::Instance(); }

SdkAgent& SdkAgent::Setup(std::shared_ptr<const Config::AgentConfig> config) {
  agentConfig = std::move(config);
  Init();
  return *this;
}

void SdkAgent::LinkAgent(Android::JavaObject counterpart) {
  if (!counterpart) return Log::Error("{} Link Failed : AndroidAgent is Null!", Owner().Name());
  SetCounterpart(std::move(counterpart));
  const bool has_params = agentConfig && agentConfig->sdkParams;
  Call("callLinkAgent", GetPath(), has_params ? Util::JsonUtil::ToJson(*agentConfig->sdkParams) : std::string());
}

Android::JavaObject SdkAgent::androidAgent() const {
  Android::JavaObject counterpart = Counterpart();
  if (!counterpart) Log::Error("{}'s AndroidAgent not linked, but still try to access it. ", ClassName());
  return counterpart;
}

std::string SdkAgent::GetPath() const {
  std::string path = Owner().Path();
  Log::Info("{} Path Is {}", ClassName(), path);
  return path;
}

void SdkAgent::InvokeSdkMethod(std::string_view methodName, const std::string& arg) {
  if (!Receive(methodName, arg)) Log::Error("Method not found : {} in {}", methodName, ClassName());
}

void SdkAgent::Set(std::string_view field, Android::JavaValue value) const {
  if (const Android::JavaObject agent = androidAgent()) agent.Set(field, std::move(value));
}

void SdkAgent::SetStatic(std::string_view field, Android::JavaValue value) const {
  if (const Android::JavaObject agent = androidAgent()) agent.SetStatic(field, std::move(value));
}

void SdkAgent::OnCreate() {
  const Ref<Node> parent = Owner().Parent();
  for (int number = 0;; ++number) {
    std::string name = fmt::format("{}_{}", ClassName(), number);
    const Ref<Node> bearer = parent ? parent->Find(name) : Scene::Instance().Find(name);
    if (!bearer) return Owner().SetName(std::move(name));
  }
}

Android::JavaObject SdkAgent::Counterpart() const {
  const std::lock_guard lock(counterpart_mutex_);
  return counterpart_;
}

void SdkAgent::SetCounterpart(Android::JavaObject counterpart) {
  const std::lock_guard lock(counterpart_mutex_);
  std::swap(counterpart_, counterpart);
}

}  // namespace ViviRor::Agent
