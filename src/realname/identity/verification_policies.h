#pragma once

#include <utility>

#include "base/async/observable.h"
#include "realname/model.h"

namespace Tavimor::RealName::RealNameVerificationPolicy {

/// How a region takes down an identity. Held by `shared_ptr`; main thread only. What a policy does not override throws
/// `NotSupportedError`.
class RealNameVerificationPolicy : public std::enable_shared_from_this<RealNameVerificationPolicy> {
 public:
  virtual ~RealNameVerificationPolicy() = default;

  /// Sends one identity to the service.
  virtual Observable<SetRealName> VerifyRealNameInfo(Client::RealNameClient& client, const std::string& name,
                                                     const std::string& idcard, const std::string& type,
                                                     const std::string& extra);
  /// Opens the form, and ends when the service has accepted an identity or the player changes account or quits. Every
  /// other failure is a toast, and the form stays open.
  virtual Observable<SetRealName> StartSetRealNameViewObservable(Client::RealNameClient& client);
  virtual Observable<PreCheckRealNameInfo> PreCheck(const LaunchSetRealNameViewResult& launchResult);
  virtual std::string HandleExtra(const std::string& extra);
};

/// A placeholder.
class RealNameVerificationPolicy_LocalClient : public RealNameVerificationPolicy {};

/// Mainland China: a name and an identity number, which the service checks.
class RealNameVerificationPolicy_TavimorServer : public RealNameVerificationPolicy {
 public:
  Observable<SetRealName> VerifyRealNameInfo(Client::RealNameClient& client, const std::string& name,
                                             const std::string& idcard, const std::string&,
                                             const std::string&) override;
  Observable<SetRealName> StartSetRealNameViewObservable(Client::RealNameClient& client) override;
  Observable<PreCheckRealNameInfo> PreCheck(const LaunchSetRealNameViewResult& launchResult) override;
  std::string HandleExtra(const std::string&) override { return {}; }
};

/// Vietnam: a longer form, whose format is checked on the device.
class RealNameVerificationPolicy_Vietnam : public RealNameVerificationPolicy {
 public:
  /// `extra` is a `PreCheckRealNameInfoResult` as JSON.
  Observable<SetRealName> VerifyRealNameInfo(Client::RealNameClient& client, const std::string& name,
                                             const std::string& idcard, const std::string&,
                                             const std::string& extra) override;
  Observable<SetRealName> StartSetRealNameViewObservable(Client::RealNameClient& client) override;
  Observable<PreCheckRealNameInfo> PreCheck(const LaunchSetRealNameViewResult& launchResult) override;
  std::string HandleExtra(const std::string&) override { return {}; }

  /// Whether the texts form a date, and the Unix seconds at which it began in the device's zone.
  static std::pair<bool, int64_t> GetUnix(std::string_view year, std::string_view month, std::string_view day);
  /// Whether a number of 12 digits, or of 9, names a place of issue; and if not, what to tell the player.
  static std::pair<bool, std::string> VerifyCCCD(std::string_view id);
  static std::pair<bool, std::string> VerifyCMND(std::string_view id);
};

}  // namespace Tavimor::RealName::RealNameVerificationPolicy
