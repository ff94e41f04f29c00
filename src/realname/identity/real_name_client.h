#pragma once

#include "base/async/observable.h"
#include "base/date_time.h"
#include "realname/idcheck/idcheck_client.h"
#include "realname/login_adapter.h"
#include "realname/model.h"

namespace Tavimor::RealName::Client {

/// Makes sure that the signed-in user has a verified identity, and holds it for the anti-addiction rules. The game's
/// facade makes one, and holds it by `shared_ptr`. Main thread only.
class RealNameClient : public std::enable_shared_from_this<RealNameClient> {
 public:
  /// `baseUrl` is the real-name gateway.
  RealNameClient(std::shared_ptr<Http::Client> httpClient, std::string baseUrl);

  /// For after each sign-in. Takes the identity from the cache or the service, or else has the player fill in the
  /// region's form. It fails only with `ChangeAccount` or `QuitGame`, and throws when the distro has no usable policy
  /// for the login type. `serverTime` is only logged.
  Observable<CheckRealNameStatus> CheckStatus(DateTime serverTime);

  /// Nothing until a check has succeeded. It outlasts a sign-out.
  const std::optional<RealNameInfo>& GetCurrentRealNameInfo() const { return _currentRealNameInfo; }
  /// The same, but throws `InvalidOperationError` in place of giving nothing.
  const RealNameInfo& RequireRealNameInfo() const;
  void SetRunTimeRealNameInfo(std::optional<RealNameInfo> info);

  void SetRealNameInfoSourcePolicy(SharedSourcePolicy policy, bool isForce);
  void SetRealNameVerificationPolicy(SharedVerificationPolicy policy, bool isForce);

  /// Ends when the dialog's button is pressed.
  Observable<> ShowRetryDialogAsObservable(const GetRealNameInfoError& error) const;

  // These need the policies that `CheckStatus` sets, and throw `InvalidOperationError` without them.

  /// The check without the cache. After a failure of the service it offers another try, without end.
  Observable<CheckRealNameStatus> AttemptRealNameCheckWithRetry();
  /// Always asks the service.
  Observable<GetRealNameInfoResult> GetRealNameInfo(bool isForceFresh = false);
  Observable<SetRealName> SetRealNameInfo(const std::string& name, const std::string& idCard, const std::string& type);
  Observable<SetRealName> StartSetRealNameObservable();
  std::optional<RealNameInfo> GetCachedRealNameInfo(const std::string& uid) const;
  void SetCacheRealNameInfo(const RealNameInfo& info) const;

  std::shared_ptr<Idcheck::V1::IdcheckClient> Client;
  /// Every check replaces both policies, whatever the flags say.
  SharedSourcePolicy RealNameInfoSourcePolicy;
  bool IsForceRealNameInfoSourcePolicy = false;
  SharedVerificationPolicy RealNameVerificationPolicy;
  bool IsForceRealNameVerificationPolicy = false;
  Adapter::LoginAdapter LoginAdapter;

 private:
  Task<CheckRealNameStatus> CheckWithRetry(SharedSourcePolicy source, Observable<GetRealNameInfoResult> query,
                                           CancellationToken token);
  Task<CheckRealNameStatus> CheckByForm(SharedSourcePolicy source, CancellationToken token);
  CheckRealNameStatus Adopt(const SharedSourcePolicy& source, const RealNameInfo& info);

  std::optional<RealNameInfo> _currentRealNameInfo;
};

}  // namespace Tavimor::RealName::Client
