#pragma once

#include <memory>
#include <vector>

#include "backend/server.h"
#include "boot/launcher/update_config.h"
#include "ops/clients/announcement_client.h"

namespace Tavimor::Sandbox {

/// The server's time, the dynamic configuration and the announcements. At first there is no update and no announcement.
/// Usable from any thread, for as long as the server lives.
class OperationsService {
 public:
  explicit OperationsService(Server& server);

  void SetUpdateConfig(const Boot::UpdateConfig& config) const;
  void SetAnnouncements(const std::vector<Announcement::V1::AnnouncementOpenAPIModel>& announcements) const;

 private:
  Server& server_;
};

/// Serves the files of updates. Usable from any thread, for as long as the server lives.
class Cdn {
 public:
  /// `origin` is the name under which clients reach `server`, as in "https://cdn.example.test".
  Cdn(Server& server, std::string origin) : server_(server), origin_(std::move(origin)) {}

  /// Where `Publish` serves a file.
  static std::string PathOf(const std::string& version, const std::string& name) { return "/" + version + "/" + name; }

  /// Gives the file's entry for the update configuration.
  Boot::UpdateInfo Publish(const std::string& version, const std::string& name, std::string bytes,
                           Mishap mishap = Mishap::None) const;

 private:
  Server& server_;
  std::string origin_;
};

}  // namespace Tavimor::Sandbox
