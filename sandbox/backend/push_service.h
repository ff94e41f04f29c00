#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/broker.h"
#include "backend/temp_folder.h"

namespace Tavimor::Sandbox {

/// The back-end's side of push messages, on a Mosquitto of its own. `Admit` and `Push` may be called from any thread,
/// and throw `IoError` while the broker is down.
class PushService {
 public:
  PushService();

  /// From now on the user connects only with this token. A device that is connected as the user is thrown out, by an
  /// administrative disconnect.
  void Admit(int64_t userId, const std::string& token) const;

  /// A text on the user's topic of that `kind`: "mailbox-attachments", "gift-code" or "new-item". The broker keeps the
  /// last one of each for a device that connects later.
  void Push(int64_t userId, const std::string& kind, const std::string& text) const;

 private:
  void Publish(const std::string& topic, const std::string& text, const std::vector<std::string>& options = {}) const;

  const TempFolder folder_;

 public:
  /// Who has been admitted outlasts its restart.
  Sandbox::Broker Broker;
};

}  // namespace Tavimor::Sandbox
