/*
 * Sends push messages by running `mosquitto_pub` against a broker that it starts with its own
 * access rules. The constructor writes the rules before the broker reads them; `Admit` then sends
 * commands to the broker's security plugin, and `Push` sends texts to a user's topic. Both go
 * through `Publish`, which connects without a name and so gets the rights of the "backend" group.
 */
#include "backend/push_service.h"

#include <fmt/core.h>

#include "base/error.h"
#include "base/files.h"

namespace Tavimor::Sandbox {
namespace {

/// Users may only listen. The back-end is whoever connects without a name, which only this machine can.
constexpr const char* kAccessRules = R"({
  "defaultACLAccess": {"publishClientSend": false, "publishClientReceive": true, "subscribe": true, "unsubscribe": true},
  "anonymousGroup": "backend",
  "groups": [{"groupname": "backend", "roles": [{"rolename": "backend"}]}],
  "roles": [{"rolename": "backend", "acls": [{"acltype": "publishClientSend", "topic": "c/#", "allow": true},
                                             {"acltype": "publishClientSend", "topic": "$CONTROL/#", "allow": true}]}]
})";

/// Gives the lines of Mosquitto's configuration that lead to the rules.
std::string WriteAccessRules(const std::filesystem::path& file) {
  ReplaceFile(file, kAccessRules, FileAccess::OwnerOnly);
  return "plugin mosquitto_dynamic_security.so\nplugin_opt_config_file " + file.native();
}

}  // namespace

// `folder_` is declared before `Broker`, so it exists when the rules are written and is destroyed
// only after the broker. The plugin saves admitted users in that same file, so they survive a
// restart.
PushService::PushService() : Broker(folder_.Path(), {}, WriteAccessRules(folder_ / "access.json")) {}

void PushService::Admit(int64_t userId, const std::string& token) const {
  // The delete comes first because creating an existing name fails; it also disconnects a device
  // that uses the old token. For a new user the delete fails, and the plugin still runs the
  // create.
  Publish("$CONTROL/dynamic-security/v1",
          fmt::format(R"({{"commands": [{{"command": "deleteClient", "username": "{0}"}},)"
                      R"({{"command": "createClient", "username": "{0}", "password": "{1}"}}]}})",
                      userId, token));
}

void PushService::Push(int64_t userId, const std::string& kind, const std::string& text) const {
  // The broker retains one message per topic, so having kind and user in the topic keeps the last
  // of each. The indicator 1 marks the payload as UTF-8 text and needs protocol version 5.
  Publish(fmt::format("c/marrowglen/{}/{}", kind, userId), text,
          {"--retain", "--property", "publish", "payload-format-indicator", "1"});
}

void PushService::Publish(const std::string& topic, const std::string& text,
                          const std::vector<std::string>& options) const {
  // In a file, for every user of the machine can read a command line.
  const TempFolder scratch;
  ReplaceFile(scratch / "message", text);
  std::vector<std::string> command{"mosquitto_pub",
                                   "--url",
                                   "mqtt://" + Broker.Address() + "/" + topic,
                                   "--protocol-version",
                                   "5",
                                   "--qos",
                                   "1",
                                   "--file",
                                   scratch / "message"};
  command.insert(command.end(), options.begin(), options.end());
  // With QoS 1 the tool waits for the broker's acknowledgement, so exit code 0 means that the
  // message arrived. `scratch` must live until then, since the tool reads the message from it.
  if (ChildProcess(std::move(command)).Wait() != 0) {
    throw IoError("mosquitto_pub failed; is the broker running, and the package mosquitto-clients installed?");
  }
}

}  // namespace Tavimor::Sandbox
