#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/android/java_object.h"
#include "platform/scene/component.h"
#include "sdkkit/config/agent_config.h"

namespace ViviRor::Agent {

class AgentHub;

/// The base of every channel agent: a component on its own node below the hub, which may be linked to a counterpart on
/// the Android side. It lives on the main thread; the calls to the counterpart and `SdkInited` serve any thread.
///
/// Calls to the Android side are named "call...", and messages from it "recv...". A class lists the messages that it
/// adds with `Accept` in its constructor. The hub finds a class in `ViviRor::Agent` once it is in the
/// `ComponentRegistry`.
class SdkAgent : public Component {
 public:
  SdkAgent();

  /// The entry of the build configuration that asked for this agent; null before `Setup`.
  std::shared_ptr<const Config::AgentConfig> agentConfig;

  static AgentHub& Hub();

  /// Stores the configuration, then runs `Init`.
  SdkAgent& Setup(std::shared_ptr<const Config::AgentConfig> config);
  virtual void Init() {}

  /// Whether the Android side has reported its SDK as ready.
  virtual bool SdkInited() const { return sdk_inited_; }
  virtual void SetSdkInited(bool inited) { sdk_inited_ = inited; }
  virtual void recvSdkInitSuccess(const std::string& /*arg*/) { SetSdkInited(true); }

  /// Keeps `counterpart` and tells it this agent's path and parameters. A null one is logged and changes nothing.
  virtual void LinkAgent(Android::JavaObject counterpart);
  bool Linked() const { return static_cast<bool>(Counterpart()); }
  /// The counterpart. While there is none, each call logs an error.
  Android::JavaObject androidAgent() const;

  /// Where the Android side sends its messages, as in "AgentHub/AndroidPayAgent_0".
  std::string GetPath() const;
  /// Runs a method that this class has accepted by name; another name is logged.
  void InvokeSdkMethod(std::string_view methodName, const std::string& arg);

  // As on `JavaObject`, where a vector is one array argument. While the agent is unlinked, each logs an error and gives
  // the default of its result.

  template <typename Result = void, typename... Args>
  Result Call(std::string_view method, Args&&... arguments) const {
    const Android::JavaObject agent = androidAgent();
    return agent ? agent.Call<Result>(method, std::forward<Args>(arguments)...) : Result();
  }
  template <typename Result = void, typename... Args>
  Result CallStatic(std::string_view method, Args&&... arguments) const {
    const Android::JavaObject agent = androidAgent();
    return agent ? agent.CallStatic<Result>(method, std::forward<Args>(arguments)...) : Result();
  }
  template <typename Result>
  Result Get(std::string_view field) const {
    const Android::JavaObject agent = androidAgent();
    return agent ? agent.Get<Result>(field) : Result();
  }
  template <typename Result>
  Result GetStatic(std::string_view field) const {
    const Android::JavaObject agent = androidAgent();
    return agent ? agent.GetStatic<Result>(field) : Result();
  }
  void Set(std::string_view field, Android::JavaValue value) const;
  void SetStatic(std::string_view field, Android::JavaValue value) const;
  void* GetRawObject() const { return androidAgent().RawObject(); }
  void* GetRawClass() const { return androidAgent().RawClass(); }

 protected:
  /// Names the node after the class and the first free number, as in "AndroidPayAgent_0".
  void OnCreate() override;
  void OnDestroy() override { SetCounterpart({}); }

 private:
  std::string ClassName() const { return ShortTypeName(typeid(*this)); }
  Android::JavaObject Counterpart() const;
  void SetCounterpart(Android::JavaObject counterpart);

  mutable std::mutex counterpart_mutex_;
  Android::JavaObject counterpart_;
  std::atomic<bool> sdk_inited_ = false;
};

}  // namespace ViviRor::Agent
