#include "sdkkit/agent/agent_hub.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "platform/android/java_bridge.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "sdkkit/util/reflection_util.h"
#include "sdkkit/util/throttle.h"

namespace ViviRor::Agent {
namespace {

using Config::UniversalSdkType;

/// What the process knows of the hub.
class HubSlot {
 public:
  static HubSlot& Instance() { return Runtime::Current().Get<HubSlot>(); }

  Ref<AgentHub> Hub() {
    const std::lock_guard lock(mutex_);
    return hub_;
  }
  void SetHub(Ref<AgentHub> hub) {
    const std::lock_guard lock(mutex_);
    std::swap(hub_, hub);
  }

  std::atomic<std::thread::id> MainThread;

 private:
  std::mutex mutex_;
  Ref<AgentHub> hub_;
};

}  // namespace

AgentHub::AgentHub() {
  Accept("recvAndroidAgentCreated", &AgentHub::recvAndroidAgentCreated);
  Accept("recvAudioFocusResult", &AgentHub::recvAudioFocusResult);
  Accept("recvDisAgreePrivacy", &AgentHub::recvDisAgreePrivacy);
  Accept("recvCancelUpdate", &AgentHub::recvCancelUpdate);
  Accept("recvConfigurationChanged", &AgentHub::recvConfigurationChanged);
}

void AgentHub::CreateHubOnStart() {
  InitMainThread();
  Instance();
}

AgentHub& AgentHub::Instance() {
  const Ref<AgentHub> hub = HubSlot::Instance().Hub();
  if (!Runtime::Current().IsMainThread()) {
    if (!hub.Shared()) throw InvalidOperationError("Only the main thread can create the agent hub.");
    return *hub;
  }
  if (hub) return *hub;

  const Ref<Node> node = Node::Create("AgentHub");
  node->KeepAcrossScenes();
  return *node->Add<AgentHub>();
}

void AgentHub::OnCreate() {
  HubSlot::Instance().SetHub(*this);  // first, so that an agent which asks for the hub does not create another
  CreateMainThreadDispatcher();
  CreateAgents();
}

void AgentHub::OnFixedStep() { Util::ThrottleUtils::Update(); }

void AgentHub::OnDestroy() {
  const std::lock_guard lock(activity_mutex_);
  activity_ = {};
}

void AgentHub::CreateMainThreadDispatcher() {
  dispatcher_ = Owner().Add<Sdk::Agent::TavimorMainThreadDispatcher>();
  Log::Info("[中台] 添加 TavimorMainThreadDispatcher");
}

template <typename Role, typename RoleConfig>
void AgentHub::CreateRole(std::vector<RoleConfig> configs) {
  if (configs.empty()) configs.push_back(RoleConfig::Empty());
  for (RoleConfig& config : configs) {
    const Ref<Role> created =
        CreateEngineAgent<Role>(config.IsAbsent ? nullptr : std::make_shared<RoleConfig>(std::move(config)));
    if (!created) continue;
    agents_.push_back(created);
    const Role& agent = *created;
    Log::Info("Create Agent {} : {}", FullTypeName(typeid(agent)), agent.Owner().Name());
  }
}

void AgentHub::CreateAgents() {
  if (engineAgentsCreated) return;
  const auto game = Config::SdkConfigManager::gameConfig();
  const Config::SdkConfigBuild build = game ? game->Distro.BuildConfig : Config::SdkConfigBuild();
  CreateRole<BaseAccountAgent>(build.accountAgentConfigs);
  CreateRole<BasePayAgent>(build.payAgentConfigs);
  CreateRole<BaseAdAgent>(build.adAgentConfigs);
  CreateRole<BaseSpecialAgent>(build.specialAgentConfigs);
  engineAgentsCreated = true;
  LinkAgentsAndInit();
}

Ref<SdkAgent> AgentHub::CreateEngineAgent(std::shared_ptr<const Config::AgentConfig> config, const std::type_info& role,
                                          bool (*has_role)(const SdkAgent&)) {
  if (!config) {
    Log::Error("Try Create {} with null config", ShortTypeName(role));
    return {};
  }
  if (config->engineAgentName().empty()) return {};

  const std::string class_name = "ViviRor.Agent." + config->engineAgentName();
  const auto type = Util::ReflectionUtil::GetTypeInAllAssembly(class_name);
  if (!type) {
    Log::Error("Class Not Fount: {}", class_name);
    return {};
  }
  Ref<SdkAgent> agent = type->New().As<SdkAgent>();
  const SdkAgent* made = agent.Shared().get();
  if (!made || !has_role(*made) || typeid(*made) == role) return {};

  Node::Create({}, Owner())->Attach(agent);
  agent->Setup(std::move(config));
  return agent;
}

void AgentHub::recvAndroidAgentCreated() {
  androidAgentsCreated = true;
  LinkAgentsAndInit();
}

void AgentHub::LinkAgentsAndInit() {
  if (!engineAgentsCreated || !androidAgentsCreated) return;
  LinkAgents();
  callInitSdk();
}

void AgentHub::LinkAgents() {
  for (const Ref<SdkAgent>& agent : agents_) {
    if (const std::string name = GetAndroidAgentName(agent); !name.empty()) agent->LinkAgent(GetAndroidAgent(name));
  }
}

void AgentHub::callInitSdk() {
  Log::Info("callInitSdk");
  engineActivity().Call("callInitSdk");
}

std::string AgentHub::GetAndroidAgentName(const Ref<SdkAgent>& agent) {
  if (!agent || !agent->agentConfig) return {};
  const auto& info = agent->agentConfig->androidAgentInfo;
  if (!info || info->androidAgent == Config::AndroidAgentType::None) return {};
  return "com.tavimor.sdk.agent." + EnumName(info->androidAgent) + "Agent";
}

Android::JavaObject AgentHub::GetAndroidAgent(const std::string& name) {
  Log::Info("Try get android agent : {}", name);
  if (name.empty()) return {};
  return engineActivity().Call<Android::JavaObject>("getUnlinkAgent", name);
}

bool AgentHub::Inited() const {
  return std::ranges::none_of(agents_, [](const Ref<SdkAgent>& agent) {
    return (agent.As<BaseAccountAgent>() || agent.As<BasePayAgent>()) && !agent->SdkInited();
  });
}

template <typename Role>
Ref<Role> AgentHub::First(std::optional<UniversalSdkType> type) const {
  for (const Ref<SdkAgent>& agent : agents_) {
    Ref<Role> of_role = agent.As<Role>();
    if (of_role && (!type || agent->agentConfig->universalType == type)) return of_role;
  }
  return {};
}

Ref<BaseAccountAgent> AgentHub::Account() const { return First<BaseAccountAgent>(); }

Ref<BasePayAgent> AgentHub::Pay() const { return First<BasePayAgent>(); }

Ref<BaseAdAgent> AgentHub::Ad() const { return First<BaseAdAgent>(); }

Ref<BaseSpecialAgent> AgentHub::Special() const { return First<BaseSpecialAgent>(); }

Ref<BaseAccountAgent> AgentHub::GetAccountAgent(UniversalSdkType type) const { return First<BaseAccountAgent>(type); }

Ref<BasePayAgent> AgentHub::GetPayAgent(UniversalSdkType type) const { return First<BasePayAgent>(type); }

Ref<BaseAdAgent> AgentHub::GetAdAgent(UniversalSdkType type) const { return First<BaseAdAgent>(type); }

Ref<BaseSpecialAgent> AgentHub::GetPaySpecialAgent(UniversalSdkType type) const {
  return First<BaseSpecialAgent>(type);
}

std::thread::id AgentHub::mainThread() { return HubSlot::Instance().MainThread; }

void AgentHub::InitMainThread() {
  SetMainThreadId(std::this_thread::get_id());
  Log::Info("[MT]Get MainThread Finish Current ThreadID:{}", std::hash<std::thread::id>()(mainThread()));
}

void AgentHub::SetMainThreadId(std::thread::id thread) { HubSlot::Instance().MainThread = thread; }

bool AgentHub::TryAttachCurrentThreadToJvm() {
  try {
    return std::this_thread::get_id() != mainThread() && Android::JavaBridge::Instance().AttachCurrentThread();
  } catch (const std::exception&) {
    return false;
  }
}

void AgentHub::CallJNIWithSafeThread(const std::function<void()>& action) {
  const ScopeExit detach([attached = TryAttachCurrentThreadToJvm()] {
    if (attached) Android::JavaBridge::Instance().DetachCurrentThread();
  });
  if (action) action();
}

Android::JavaObject AgentHub::engineActivity() {
  const std::lock_guard lock(activity_mutex_);
  if (!activity_) activity_ = Android::JavaBridge::Instance().CurrentActivity();
  return activity_;
}

void AgentHub::ReportRole(std::string_view method, const Sdk::Agent::Param::UserInfoProperties& changes) {
  const std::string json = userInfo.SetUserInfoProperties(changes).ToString();
  engineActivity().Call(method, json);
}

void AgentHub::callEnterServer(const std::string& serverId, const std::string& serverName) {
  ReportRole("callEnterServer", {.ServerId = serverId, .ServerName = serverName});
}

void AgentHub::callCreateRole(const std::string& roleId, const std::string& roleName) {
  ReportRole("callCreateRole", {.RoleId = roleId, .RoleName = roleName});
}

void AgentHub::callEnterGame(const std::string& roleLevel, const std::string& roleName, const std::string& roleId) {
  ReportRole("callEnterGame", {.RoleId = roleId, .RoleName = roleName, .RoleLevel = roleLevel});
}

void AgentHub::callRoleLevelUp(const std::string& roleLevel) {
  ReportRole("callRoleLevelUp", {.RoleLevel = roleLevel});
}

bool AgentHub::callCanShowExitDialog() { return engineActivity().Call<bool>("callCanShowExitDialog"); }

std::string AgentHub::callGetChannelId() { return engineActivity().Call<std::string>("callGetChannelId"); }

std::string AgentHub::callGetChannelTag() { return engineActivity().Call<std::string>("callGetChannelTag"); }

std::string AgentHub::callGetProduct() { return engineActivity().Call<std::string>("callGetProduct"); }

void AgentHub::callShowPrivacy() { engineActivity().Call("callShowPrivacy"); }

std::string AgentHub::callGetPrivacyJsonInfo(const std::string& key) {
  return engineActivity().Call<std::string>("callGetPrivacyJsonInfo", key);
}

std::string AgentHub::callGetProtocolsJson() { return engineActivity().Call<std::string>("callGetProtocolsJson"); }

void AgentHub::callInitAudioFocusAgent() { engineActivity().Call("callInitAudioFocusAgent"); }

bool AgentHub::callRequestAudioFocus() { return engineActivity().Call<bool>("callRequestAudioFocus"); }

void AgentHub::callAbandonAudioFocus() { engineActivity().Call("callAbandonAudioFocus"); }

std::string AgentHub::callGetOldHistoryOrderList() {
  return engineActivity().Call<std::string>("callGetOldHistoryOrderList");
}

void AgentHub::callSetGameVersion(const std::string& gameVersion) {
  engineActivity().Call("callSetGameVersion", gameVersion);
}

std::string AgentHub::callGetGameVersion() { return engineActivity().Call<std::string>("callGetGameVersion"); }

void AgentHub::toast(const std::string& message) { engineActivity().Call("toast", message); }

}  // namespace ViviRor::Agent
