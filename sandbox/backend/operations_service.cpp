/*
 * Answers the routes for time, configuration and announcements, and serves update files, all as
 * routes on a shared `Server`. Only the time is worked out per request; the setters and `Publish`
 * register a finished reply, and a repeated call takes effect because the server prefers the
 * newest route.
 */
#include "backend/operations_service.h"

#include "base/json/json.h"
#include "ops/clients/configurator_client.h"
#include "ops/clients/time_client.h"

namespace Tavimor::Sandbox {

OperationsService::OperationsService(Server& server) : server_(server) {
  server.On("/Time/UtcNow", [](const Request&) {
    const int64_t now = DateTime(std::chrono::system_clock::now()).ToUnixMilliseconds();
    return Reply::Json(Json::Write(ServerTime::V1::UtcNowResponse{.Time = std::to_string(now)}));
  });
  SetUpdateConfig({});
  SetAnnouncements({});
}

void OperationsService::SetUpdateConfig(const Boot::UpdateConfig& config) const {
  // The configuration travels as a JSON text inside the JSON reply, so it is written twice.
  const Configurator::V1::ConfigurationInfo reply{.Configurations = Json::Write(config)};
  server_.On("/Configurator/Configurations", Reply::Json(Json::Write(reply)));
}

void OperationsService::SetAnnouncements(
    const std::vector<Announcement::V1::AnnouncementOpenAPIModel>& announcements) const {
  server_.On("/Announcement/Announcements", Reply::Json(Json::Write(announcements)));
}

Boot::UpdateInfo Cdn::Publish(const std::string& version, const std::string& name, std::string bytes,
                              Mishap mishap) const {
  const std::string path = PathOf(version, name);
  // The size must be read here, before `bytes` is moved into the reply.
  Boot::UpdateInfo entry{.cdn = origin_ + path, .originName = name, .size = std::ssize(bytes), .version = version};
  server_.On(path, Reply{.Body = std::move(bytes), .Mishap = mishap});
  return entry;
}

}  // namespace Tavimor::Sandbox
