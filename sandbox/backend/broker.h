#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "backend/child_process.h"
#include "backend/listener.h"

namespace Tavimor::Sandbox {

/// Mosquitto on a free loopback port, listening from construction on. It belongs to the thread that made it.
class Broker {
 public:
  /// Keeps its files in `folder`. Only the users of `passwords` may connect; with none, anybody may.
  /// `extra_config` is further lines of its configuration.
  explicit Broker(std::filesystem::path folder, const std::map<std::string, std::string>& passwords = {},
                  std::string extra_config = {});

  /// "127.0.0.1:port", as the host map wants it.
  std::string Address() const;

  /// Ends it without a word to its clients, and starts it again on the same port. While it is down, its port refuses
  /// connects, and nothing else can take it, be it in another process.
  void Kill() { process_.reset(); }
  void Restart();

  /// What it has logged in all its runs, every packet included.
  std::string Log() const;

 private:
  bool TryStart();

  std::filesystem::path folder_;
  std::string access_config_;
  /// Held for the broker's whole life, so that no other server ends up where its clients connect.
  RefusingPort port_;
  std::optional<ChildProcess> process_;
};

}  // namespace Tavimor::Sandbox
