#include "realname/identity/verification_policies.h"

#include <algorithm>

#include "accounts/sdk/utils/validation.h"
#include "base/json/json.h"
#include "base/numbers.h"
#include "platform/device/device.h"
#include "realname/config_manager.h"
#include "realname/identity/real_name_client.h"
#include "realname/service_call.h"
#include "realname/utils.h"
#include "realname/views/real_name_views.h"

namespace Tavimor::RealName::RealNameVerificationPolicy {
namespace {

using namespace Idcheck::V1;
using namespace Utils::RealNameUtils;

constexpr int32_t kRegistryWaitMilliseconds = 15000;
constexpr size_t kPhoneNumberLength = 10;
constexpr int kLastProvinceCode = 96;

constexpr Term kAccepted{"realname/set_realname_success", "设置实名信息成功"};
constexpr Term kPending{"realname/set_realname_pending", "设置实名，实名信息正在校验中"};
constexpr Term kRejected{"realname/set_realname_reject", "设置实名信息失败，实名信息校验未通过"};
constexpr Term kUnknownStatus{"realname/set_realname_unknown_error", "设置实名信息失败，未知错误"};
constexpr Term kInvalidNumber{"realname/invalid_certificate_id", "身份证号格式错误"};
constexpr FailureTexts kFailures{"SetRealNameInfoError Fail ",
                                 {"realname/unknown_error_set_realname_info", "设置实名信息失败，未知错误"},
                                 {"realname/unknown_error_set_realname", "校验实名信息失败，未知错误"}};

// Asking the service

SetRealName Accepted(RealNameInfo info) { return SetRealName::Ok({std::move(info), kAccepted.Localized()}); }

SetRealName Refused(ValidateStatus status) {
  if (status == ValidateStatus::PENDING) return SetRealName::Err({Pending, "Pending", kPending.Localized()});
  if (status == ValidateStatus::REJECT) return SetRealName::Err({Reject, "Reject", kRejected.Localized()});
  return SetRealName::Err({UnkonwnError, "UnkonwnError", kUnknownStatus.Localized()});
}

Task<SetRealName> ValidateInChina(std::shared_ptr<IdcheckClient> service, std::string name, std::string idcard) {
  const std::string uid = SignedInUid();
  try {
    const ValidateRequest request{.Idcard = idcard, .Name = name, .Waitms = kRegistryWaitMilliseconds};
    const auto reply = co_await AskService([&](auto token) { return service->ValidateAsync(request, token); });
    const UserIdentity& user = UserOf(reply);
    if (reply.Status != ValidateStatus::PASS) co_return Refused(user.Status);
    co_return Accepted({.Uid = uid,
                        .Name = user.Name,
                        .Gender = user.Gender,
                        .IdCardNumber = idcard,
                        .BirthDateUnixTime = user.Birthday});
  } catch (const std::exception&) {
    co_return SetRealName::Err(MapFailure(std::current_exception(), kFailures));
  }
}

ValidateVNRequest VietnamRequest(const std::string& name, const std::string& idcard, const std::string& extra) {
  const auto form = Json::Read<PreCheckRealNameInfoResult>(extra);
  const std::string model = Device::Instance().Info().Model;
  Log::Info("[MT] deviceModel:{}", model);
  return {.UserName = SignedInEmail(),
          .FullName = name,
          .Address = form.Address,
          .Email = form.Email,
          .PhoneNumber = form.PhoneNumber,
          .IdentifyNumber = idcard,
          .Birthday = form.BirthDateUnixTime,
          .DeviceRegister = model,
          .AgreeTermTime = Runtime::Current().Clock().UtcNow().ToUnixSeconds()};
}

Task<SetRealName> ValidateInVietnam(std::shared_ptr<IdcheckClient> service, std::string name, std::string idcard,
                                    std::string extra) {
  const std::string uid = SignedInUid();
  try {
    const ValidateVNRequest request = VietnamRequest(name, idcard, extra);
    const auto reply = co_await AskService([&](auto token) { return service->ValidateVNAsync(request, token); });
    // This service may leave the status out, and then means yes.
    if (reply.Status == ValidateStatus::REJECT || reply.Status == ValidateStatus::PENDING)
      co_return Refused(reply.Status);
    const VNUserIdentity& user = UserOf(reply);
    co_return Accepted({.Uid = uid, .Name = user.FullName, .IdCardNumber = idcard, .BirthDateUnixTime = user.Birthday});
  } catch (const std::exception&) {
    co_return SetRealName::Err(MapFailure(std::current_exception(), kFailures));
  }
}

// Checking what was typed

struct Rule {
  bool Holds;
  const char* RawMessage;
  Term Complaint;
};

/// The complaint of the first rule that is broken, in the language that `translate` picks; else `form`.
Observable<PreCheckRealNameInfo> Judge(PreCheckRealNameInfoResult form, std::string (Term::*translate)() const,
                                       std::initializer_list<Rule> rules) {
  const Rule* broken = std::ranges::find(rules, false, &Rule::Holds);
  if (broken == rules.end()) return Just(PreCheckRealNameInfo::Ok(std::move(form)));
  return Just(
      PreCheckRealNameInfo::Err({RealNameLocalCheckFailed, broken->RawMessage, (broken->Complaint.*translate)()}));
}

std::pair<bool, std::string> NumberVerdict(bool valid) { return {valid, valid ? "" : kInvalidNumber.InVietnamese()}; }

// The form

/// One showing of the form `View`, from its opening to its outcome.
template <typename View>
class FormFlow : public std::enable_shared_from_this<FormFlow<View>> {
 public:
  static Observable<SetRealName> Of(RealNameVerificationPolicy& policy, Client::RealNameClient& client) {
    return Observable<SetRealName>([policy = policy.shared_from_this(), client = client.shared_from_this()](
                                       auto token) { return std::make_shared<FormFlow>(policy, client)->Run(token); });
  }

  FormFlow(SharedVerificationPolicy policy, std::shared_ptr<Client::RealNameClient> client)
      : policy_(std::move(policy)), client_(std::move(client)) {}

 private:
  Task<SetRealName> Run(CancellationToken token) {
    const Subscription handOvers = View::LaunchSetRealNameViewObservable([this](const LaunchSetRealNameView& item) {
      if (item.IsOk()) {
        Submit(item.Data);
      } else {
        Log::Info("[MT] Launch SetRealNameView Fail,Error:{}", item.Error.RawMessage);
        outcome_.TrySetResult(SetRealName::Err(item.Error));
      }
    });
    co_return co_await ObserveOnMainThread(WithCancellation(outcome_.GetTask(), token));
  }

  Task<> Submit(LaunchSetRealNameViewResult typed) {
    const PreCheckRealNameInfo checked = co_await policy_->PreCheck(typed);
    if (!checked.IsOk()) co_return ShowToast(checked.Error.LocalizationMessage);

    Log::Info("[MT] Start Verify RealName Info");
    const PreCheckRealNameInfoResult& form = checked.Data;
    const auto verification =
        policy_->VerifyRealNameInfo(*client_, form.Name, form.IdCardNumber, form.Type, Json::Write(form));
    const SetRealName result = co_await BehindLoadingWindow(verification.Start());
    Log::Info("[MT] Hide Loading Window");
    if (!result.IsOk()) {
      Log::Error("[MT] Set RealName Info Fail,Error:{}", result.Error.RawMessage);
      co_return ShowToast(result.Error.LocalizationMessage);
    }
    if (outcome_.IsDone()) co_return;  // the player has left, and a form that is open now is somebody else's
    Log::Info("[MT] Set RealName Info Success");
    View::DoDestroy();
    ShowToast(result.Data.LocalizationMessage);
    outcome_.TrySetResult(result);
  }

  SharedVerificationPolicy policy_;
  std::shared_ptr<Client::RealNameClient> client_;
  CompletionSource<SetRealName> outcome_;
};

}  // namespace

Observable<SetRealName> RealNameVerificationPolicy::VerifyRealNameInfo(Client::RealNameClient&, const std::string&,
                                                                       const std::string&, const std::string&,
                                                                       const std::string&) {
  NotImplemented();
}

Observable<SetRealName> RealNameVerificationPolicy::StartSetRealNameViewObservable(Client::RealNameClient&) {
  NotImplemented();
}

Observable<PreCheckRealNameInfo> RealNameVerificationPolicy::PreCheck(const LaunchSetRealNameViewResult&) {
  NotImplemented();
}

std::string RealNameVerificationPolicy::HandleExtra(const std::string&) { NotImplemented(); }

Observable<SetRealName> RealNameVerificationPolicy_TavimorServer::VerifyRealNameInfo(Client::RealNameClient& client,
                                                                                     const std::string& name,
                                                                                     const std::string& idcard,
                                                                                     const std::string&,
                                                                                     const std::string&) {
  return Observable<SetRealName>([=, service = client.Client](auto) { return ValidateInChina(service, name, idcard); });
}

Observable<SetRealName> RealNameVerificationPolicy_TavimorServer::StartSetRealNameViewObservable(
    Client::RealNameClient& client) {
  return FormFlow<UI::VerifyRealNameView>::Of(*this, client);
}

Observable<PreCheckRealNameInfo> RealNameVerificationPolicy_TavimorServer::PreCheck(
    const LaunchSetRealNameViewResult& typed) {
  return Judge(
      {{.Name = typed.Name, .IdCardNumber = typed.IdCardNumber, .Type = typed.Type}}, &Term::Localized,
      {
          {!typed.Name.empty(), "The Name Can Not Be Empty", {"realname/name_not_be_null", "姓名不能为空"}},
          {!typed.IdCardNumber.empty(),
           "The Idcard Can Not Be Empty",
           {"realname/idcard_not_be_null", "身份证不能为空"}},
          {!typed.Type.empty(), "The Type Can Not Be Empty", {"realname/type_not_be_null", "检查类型不能为空"}},
      });
}

Observable<SetRealName> RealNameVerificationPolicy_Vietnam::VerifyRealNameInfo(Client::RealNameClient& client,
                                                                               const std::string& name,
                                                                               const std::string& idcard,
                                                                               const std::string&,
                                                                               const std::string& extra) {
  return Observable<SetRealName>(
      [=, service = client.Client](auto) { return ValidateInVietnam(service, name, idcard, extra); });
}

Observable<SetRealName> RealNameVerificationPolicy_Vietnam::StartSetRealNameViewObservable(
    Client::RealNameClient& client) {
  return FormFlow<UI::VerifyRealNameViewVietnam>::Of(*this, client);
}

Observable<PreCheckRealNameInfo> RealNameVerificationPolicy_Vietnam::PreCheck(
    const LaunchSetRealNameViewResult& typed) {
  const auto [hasBirthDate, birthDate] = GetUnix(typed.BirthYear, typed.BirthMonth, typed.BirthDay);
  const auto [hasApprovalDate, approvalDate] =
      GetUnix(typed.ApprovalDateYear, typed.ApprovalDateMonth, typed.ApprovalDateDay);
  const std::string& id = typed.IdCardNumber;
  const bool isCccd = IsDigits(id, kCccdLength);
  const bool isCmnd = IsDigits(id, kCmndLength);
  return Judge(
      {static_cast<const FormTexts&>(typed), birthDate, approvalDate}, &Term::InVietnamese,
      {
          {!IsBlank(typed.Name), "The Name Can Not Be Empty", {"realname/empty_name", "请填写有效的姓名"}},
          {!IsBlank(typed.Address),
           "The Address Can Not Be Empty",
           {"realname/address_invalid", "请输入有效的居住地址"}},
          {Services::Accounts::Utils::RegexUtil::IsEmail(typed.Email),
           "The Email Can Not Be Empty",
           {"realname/email_format_invalid", "电子邮件格式错误"}},
          {!IsBlank(typed.PhoneNumber),
           "The Phone Number Can Not Be Empty",
           {"realname/phone_invalid", "请输入有效的电话号码"}},
          {!IsBlank(id), "The IdCardNumber Can Not Be Empty", {"realname/empty_id", "请填写有效的证件信息"}},
          {hasBirthDate, "The BirthDate Is Invalid", {"realname/birth_invalid", "请输入有效的出生日期"}},
          {!IsBlank(typed.ApprovalAuthPlace),
           "The ApprovalAuthPlace Can Not Be Empty",
           {"realname/approval_auth_place_invalid", "请输入有效的签批机关"}},
          {hasApprovalDate, "The ApprovalDate Is Invalid", {"realname/approval_date_invalid", "请输入有效的签批日期"}},
          {IsDigits(typed.PhoneNumber, kPhoneNumberLength),
           "The PhoneNumber Format Is Invalid",
           {"realname/phone_format_invalid", "电话号码格式错误"}},
          {!isCccd || VerifyCCCD(id).first, "The CCCD Format Is Invalid", kInvalidNumber},
          {!isCmnd || VerifyCMND(id).first, "The CMND Format Is Invalid", kInvalidNumber},
          {isCccd || isCmnd, "The IdCardNumber Format Is Invalid", kInvalidNumber},
      });
}

std::pair<bool, int64_t> RealNameVerificationPolicy_Vietnam::GetUnix(std::string_view year, std::string_view month,
                                                                     std::string_view day) {
  const std::optional<DateTime> date = ParseDate(year, month, day);
  if (!date) return {false, 0};
  // Vietnam's offset has changed over the years, so it is the one of that day which counts.
  const Clock& clock = Runtime::Current().Clock();
  const std::chrono::sys_seconds midnight{std::chrono::seconds(date->ToUnixSeconds())};
  const auto offset = clock.ZoneOffsetAt(midnight - clock.ZoneOffsetAt(midnight));
  return {true, date->ToUnixSeconds() - offset.count()};
}

std::pair<bool, std::string> RealNameVerificationPolicy_Vietnam::VerifyCCCD(std::string_view id) {
  const int province = ParseInteger(id.substr(0, 3)).value_or(0);
  return NumberVerdict(province >= 1 && province <= kLastProvinceCode);
}

std::pair<bool, std::string> RealNameVerificationPolicy_Vietnam::VerifyCMND(std::string_view id) {
  const auto& places = Config::RealNameConfigManager::Instance().CmndAuthPlacePrefix2Id;
  const auto place = places.find(id.substr(0, 1));
  const auto begins = [id](const std::string& prefix) { return id.starts_with(prefix); };
  return NumberVerdict(place != places.end() && std::ranges::any_of(place->second, begins));
}

}  // namespace Tavimor::RealName::RealNameVerificationPolicy
