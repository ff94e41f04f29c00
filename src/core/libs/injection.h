#pragma once

#include <atomic>
#include <memory>
#include <mutex>

// How a facade gets the agents that do its work.
namespace Tavimor::Services::Core::Libs {

/// A facade whose agents can be replaced at any time.
template <typename... Agents>
class Injectable {
 public:
  virtual ~Injectable() = default;

  virtual void Inject(std::shared_ptr<Agents>... agents) = 0;
};

/// A facade that keeps its first agents unless it is forced to take others.
template <typename... Agents>
class InitEx {
 public:
  virtual ~InitEx() = default;

  bool IsInit() const { return is_init_; }
  void SetIsInit(bool value) { is_init_ = value; }

  virtual void Init(std::shared_ptr<Agents>... agents, bool force) = 0;

 private:
  std::atomic<bool> is_init_ = false;
};

/// Holds a facade's agent, which may be replaced while other threads are calling it.
template <typename Agent>
class AgentSlot {
 public:
  /// Null before the first `Set`.
  std::shared_ptr<Agent> Get() const {
    const std::lock_guard lock(mutex_);
    return agent_;
  }

  void Set(std::shared_ptr<Agent> agent) {
    const std::lock_guard lock(mutex_);
    agent_.swap(agent);
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<Agent> agent_;
};

}  // namespace Tavimor::Services::Core::Libs
