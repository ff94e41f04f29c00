#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdkkit/agent/account_agents.h"
#include "sdkkit/agent/ad_agents.h"
#include "sdkkit/agent/main_thread_dispatcher.h"
#include "sdkkit/agent/pay_agents.h"
#include "sdkkit/agent/sdk_callback.h"
#include "sdkkit/agent/special_agents.h"

namespace ViviRor::Agent {

/// Creates the channel agents that the build configuration names, links them once the Android side has made theirs, and
/// forwards calls to the current activity. It stands on the node "AgentHub", which outlives scenes.
///
/// It lives on the main thread. Other threads may use the static members, `Callback` and `engineActivity`.
class AgentHub : public Component {
 public:
  AgentHub();

  /// The start-up hook, for before the first scene loads.
  static void CreateHubOnStart();
  /// On the main thread, creates the hub when there is no live one; an agent's `Init` gets the hub that is creating it.
  /// Another thread gets the last hub, or `InvalidOperationError` if there never was one.
  static AgentHub& Instance();

  SdkCallback& Callback() { return callback_; }
  Ref<Sdk::Agent::TavimorMainThreadDispatcher> TavimorMainThreadDispatcher() const { return dispatcher_; }

  /// What the Android side is told about the user and the role. A logout empties it.
  Sdk::Agent::Param::UserInfo userInfo;

  // Creating and linking.

  bool engineAgentsCreated = false;
  bool androidAgentsCreated = false;

  void CreateMainThreadDispatcher();
  /// Once for each hub. A role that the configuration leaves empty gets its Empty agent.
  void CreateAgents();
  /// An agent on a new node below the hub, or an empty reference if `config` names no class that derives from `T`. The
  /// look-ups below do not list it.
  template <typename T>
  Ref<T> CreateEngineAgent(std::shared_ptr<const Config::AgentConfig> config) {
    const auto is_t = [](const SdkAgent& agent) { return dynamic_cast<const T*>(&agent) != nullptr; };
    return CreateEngineAgent(std::move(config), typeid(T), is_t).template As<T>();
  }

  /// Does nothing until both sides have created their agents.
  void LinkAgentsAndInit();
  void LinkAgents();
  virtual void callInitSdk();
  /// The class name of the agent's counterpart; empty when it has none.
  static std::string GetAndroidAgentName(const Ref<SdkAgent>& agent);
  Android::JavaObject GetAndroidAgent(const std::string& name);

  /// Whether the SDK of every account and pay agent is ready.
  bool Inited() const;

  // Look-ups, in the order of creation. A role has no agent when its configuration names only classes that this build
  // lacks, so any of these references may be empty.

  Ref<BaseAccountAgent> Account() const;
  Ref<BasePayAgent> Pay() const;
  Ref<BaseAdAgent> Ad() const;
  Ref<BaseSpecialAgent> Special() const;
  Ref<BaseAccountAgent> GetAccountAgent(Config::UniversalSdkType type) const;
  Ref<BasePayAgent> GetPayAgent(Config::UniversalSdkType type) const;
  Ref<BaseAdAgent> GetAdAgent(Config::UniversalSdkType type) const;
  Ref<BaseSpecialAgent> GetPaySpecialAgent(Config::UniversalSdkType type) const;

  /// `T` is a class of agents, or an interface such as `ISdkRestore`.
  template <typename T>
  std::vector<std::shared_ptr<T>> GetAgents() const {
    std::vector<std::shared_ptr<T>> found;
    for (const Ref<SdkAgent>& agent : agents_) {
      if (auto as_t = std::dynamic_pointer_cast<T>(agent.Shared())) found.push_back(std::move(as_t));
    }
    return found;
  }
  template <typename T>
  std::shared_ptr<T> GetAgent() const {
    const auto found = GetAgents<T>();
    return found.empty() ? nullptr : found.front();
  }
  template <typename T>
  std::vector<std::shared_ptr<T>> GetInterfaces() const {
    return GetAgents<T>();
  }

  // Threads.

  /// The thread that is never attached here; the start-up hook records it.
  static std::thread::id mainThread();
  static void InitMainThread();
  static void SetMainThreadId(std::thread::id thread);
  /// Whether this call attached the thread, which must then detach itself. Never throws.
  static bool TryAttachCurrentThreadToJvm();
  /// Runs `action` with the thread attached, and undoes its own attachment on every way out.
  static void CallJNIWithSafeThread(const std::function<void()>& action);

  // The activity. A failure on the Android side reaches the caller as `JavaError`, and a null text reads as empty.

  /// Read on first use, and kept.
  Android::JavaObject engineActivity();

  /// These four merge what is not empty into `userInfo`, and send all of it.
  void callEnterServer(const std::string& serverId, const std::string& serverName);
  void callCreateRole(const std::string& roleId, const std::string& roleName);
  void callEnterGame(const std::string& roleLevel, const std::string& roleName, const std::string& roleId);
  void callRoleLevelUp(const std::string& roleLevel);

  bool callCanShowExitDialog();
  std::string callGetChannelId();
  std::string callGetChannelTag();
  std::string callGetProduct();
  void callShowPrivacy();
  std::string callGetPrivacyJsonInfo(const std::string& key);
  std::string callGetProtocolsJson();
  void callInitAudioFocusAgent();
  bool callRequestAudioFocus();
  void callAbandonAudioFocus();
  std::string callGetOldHistoryOrderList();
  void callSetGameVersion(const std::string& gameVersion);
  std::string callGetGameVersion();
  void toast(const std::string& message);

  // Messages from the Android side.

  /// Links and initialises again each time, because a new activity brings new agents.
  void recvAndroidAgentCreated();
  void recvAudioFocusResult(const std::string& extra) { callback_.OnAudioFocus(extra); }
  void recvDisAgreePrivacy(const std::string& extra) { callback_.OnDisAgreePrivacy(extra); }
  void recvCancelUpdate(const std::string& extra) { callback_.OnCancelUpdate(extra); }
  virtual void recvConfigurationChanged(const std::string& args) { callback_.OnConfigurationChanged(args); }

 protected:
  void OnCreate() override;
  void OnFixedStep() override;
  void OnDestroy() override;

 private:
  Ref<SdkAgent> CreateEngineAgent(std::shared_ptr<const Config::AgentConfig> config, const std::type_info& role,
                                  bool (*has_role)(const SdkAgent&));
  template <typename Role, typename RoleConfig>
  void CreateRole(std::vector<RoleConfig> configs);
  template <typename Role>
  Ref<Role> First(std::optional<Config::UniversalSdkType> type = std::nullopt) const;
  void ReportRole(std::string_view method, const Sdk::Agent::Param::UserInfoProperties& changes);

  SdkCallback callback_;
  Ref<Sdk::Agent::TavimorMainThreadDispatcher> dispatcher_;
  std::vector<Ref<SdkAgent>> agents_;  // account, pay, ad and special agents, in this order
  std::mutex activity_mutex_;
  Android::JavaObject activity_;
};

}  // namespace ViviRor::Agent
