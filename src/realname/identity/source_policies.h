#pragma once

#include <filesystem>

#include "base/async/observable.h"
#include "realname/model.h"

namespace Tavimor::RealName::RealNameInfoSourcePolicy {

/// Where a region's identities come from, and where their copies on the device lie. Main thread only.
class RealNameInfoSourcePolicy {
 public:
  virtual ~RealNameInfoSourcePolicy() = default;

  virtual std::string Tag() const = 0;
  virtual std::filesystem::path RealNameCachePath() const;

  /// The signed-in user's identity; `kNoIdentity` when there is none on record.
  virtual Observable<GetRealNameInfoResult> GetRealNameInfo(Client::RealNameClient& realnameClient) = 0;
  virtual void SetCacheRealNameInfo(const RealNameInfo& realNameInfo) = 0;
  virtual std::optional<RealNameInfo> GetCachedRealNameInfo(const std::string& uid, bool useExpired) = 0;
};

/// The maker's service for mainland China.
class RealNameInfoSourcePolicy_TavimorServer : public RealNameInfoSourcePolicy {
 public:
  std::string Tag() const override { return "TavimorServer"; }
  Observable<GetRealNameInfoResult> GetRealNameInfo(Client::RealNameClient& realnameClient) override;
  void SetCacheRealNameInfo(const RealNameInfo& realNameInfo) override;
  std::optional<RealNameInfo> GetCachedRealNameInfo(const std::string& uid, bool useExpired) override;
};

/// The maker's service for Vietnam.
class RealNameInfoSourcePolicy_Vietnam : public RealNameInfoSourcePolicy {
 public:
  std::string Tag() const override { return "Vietnam"; }
  Observable<GetRealNameInfoResult> GetRealNameInfo(Client::RealNameClient& realnameClient) override;
  void SetCacheRealNameInfo(const RealNameInfo& realNameInfo) override;
  /// Always nothing: the age check needs the identity number, which only the service keeps.
  std::optional<RealNameInfo> GetCachedRealNameInfo(const std::string&, bool) override { return std::nullopt; }
};

/// Stands for a channel that checks identities itself. Its operations throw `NotSupportedError`.
class RealNameInfoSourcePolicy_Channel : public RealNameInfoSourcePolicy {
 public:
  std::string Tag() const override { return "Channel"; }
  Observable<GetRealNameInfoResult> GetRealNameInfo(Client::RealNameClient&) override;
  void SetCacheRealNameInfo(const RealNameInfo&) override;
  std::optional<RealNameInfo> GetCachedRealNameInfo(const std::string&, bool) override;
};

}  // namespace Tavimor::RealName::RealNameInfoSourcePolicy
