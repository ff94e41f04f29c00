/*
 * Keeps identities, spending and play time in memory, one Person per user, and answers the
 * identity-check endpoints from them. A handler finds the signed-in user, then With locks the
 * mutex and hands that user's Person to the endpoint. The public Add and Seconds methods take the
 * same path, so what a test adds and what a client reports end up in the same counters. The
 * handlers and the copies of IdentityService share ownership of the State.
 */
#include "backend/identity_service.h"

#include <map>
#include <mutex>

#include "base/json/json.h"
#include "realname/idcheck/models.h"
#include "realname/utils.h"

namespace Tavimor::Sandbox {
namespace {

using namespace Idcheck::V1;
using RealName::chinaOffset;
using RealName::vietnamOffset;

constexpr size_t kChineseNumberLength = 18;
// An index from 0, so this is the 17th character.
constexpr size_t kGenderDigit = 16;

// An identity is absent until a validation has stored it. The counters are keyed by "yyyy-MM" and
// "yyyy-MM-dd"; a new month or day is a new key and so starts at 0, with no reset needed.
struct Person {
  std::optional<UserIdentity> China;
  std::optional<VNUserIdentity> Vietnam;
  std::map<std::string, float> YuanByMonth;
  std::map<std::string, int64_t> SecondsByDay;
};

template <typename Body>
Reply Answer(const Body& body) {
  return Reply::Json(Json::Write(body));
}

// The identity starts out as REJECT, so both a wrong length and an impossible date return a
// refusal that still carries the name.
UserIdentity Check(const ValidateRequest& request) {
  UserIdentity identity{.Name = request.Name.value_or(""), .Status = ValidateStatus::REJECT};
  const std::string number = request.Idcard.value_or("");
  if (number.size() != kChineseNumberLength) return identity;
  // If characters 7 to 14 are "19900307", this gives "1990-03-07". The length check above keeps
  // these positions within the string.
  const std::string date = number.substr(6, 4) + "-" + number.substr(10, 2) + "-" + number.substr(12, 2);
  if (const auto birthday = DateTime::TryParse(date, chinaOffset)) {
    // The character code has the parity of its digit, as '0' is 48: '7' is 55, odd, and gives "男".
    identity.Gender = number[kGenderDigit] % 2 ? "男" : "女";
    identity.Birthday = birthday->ToUnixSeconds();
    identity.Status = ValidateStatus::PASS;
  }
  return identity;
}

}  // namespace

class IdentityService::State : public std::enable_shared_from_this<State> {
 public:
  State(AccountService accounts, Now now) : accounts_(std::move(accounts)), now_(std::move(now)) {}

  void Mount(Server& server) {
    Serve(server, "Validate", &State::Validate);
    Serve(server, "GetIdentity", &State::GetIdentity);
    Serve(server, "ValidateVN", &State::ValidateVN);
    Serve(server, "GetIdentityVN", &State::GetIdentityVN);
    Serve(server, "GetPurchasedAmount", &State::GetPurchasedAmount);
    Serve(server, "GameTimeReport", &State::GameTimeReport);
    Serve(server, "GetGameTime", &State::GetGameTime);
    Serve(server, "SessionHeartBeat", &State::Acknowledge);
    Serve(server, "NotifyUserSession", &State::Acknowledge);
  }

  // Creates the Person of a user seen for the first time, and holds the lock until the action has
  // returned. An action must not call With again, because the mutex is not recursive. The return
  // type `auto` drops references, so a result is copied out while the lock is still held.
  template <typename Action>
  auto With(int64_t userId, Action action) {
    const std::lock_guard lock(mutex_);
    return action(people_[userId]);
  }

  // This and SecondsToday return a reference into the Person's map, creating the entry at 0 if
  // need be. Use it only inside With, as the lock is what protects it. The two count by different
  // clocks: months at chinaOffset, days at vietnamOffset.
  float& YuanThisMonth(Person& person) { return person.YuanByMonth[DateTime(now_(), chinaOffset).ToString("yyyy-MM")]; }
  int64_t& SecondsToday(Person& person) {
    return person.SecondsByDay[DateTime(now_(), vietnamOffset).ToString("yyyy-MM-dd")];
  }

 private:
  void Serve(Server& server, const std::string& name, Reply (State::*endpoint)(Person&, const std::string& body)) {
    server.On("/Idcheck/" + name, [self = shared_from_this(), endpoint](const Request& request) {
      const std::optional<int64_t> user = self->accounts_.UserOf(request);
      // Answered before With is called, so a request without a user leaves no Person behind.
      if (!user) return Reply::Json(R"({"error":1,"msg":"Nobody is signed in."})", 401);
      return self->With(*user, [&](Person& person) { return (*self.*endpoint)(person, request.Body); });
    });
  }

  Reply Validate(Person& person, const std::string& body) {
    const UserIdentity identity = Check(Json::Read<ValidateRequest>(body));
    // A refused attempt leaves an identity that passed earlier in place.
    if (identity.Status == ValidateStatus::PASS) person.China = identity;
    return Answer(ValidateResponse{identity.Status, identity});
  }

  Reply GetIdentity(Person& person, const std::string&) {
    if (!person.China) return Reply::Json(R"({"error":2,"msg":"There is no identity."})", 404);
    return Answer(GetIdentityResponse{person.China});
  }

  Reply ValidateVN(Person& person, const std::string& body) {
    // The identity is the form, and two keys more.
    Json::Value identity = Json::Parse(body);
    identity.Set("registrationTime", DateTime(now_()).ToUnixSeconds());
    identity.Set("ip", "127.0.0.1");
    person.Vietnam = Json::FromValue<VNUserIdentity>(identity);
    return Answer(ValidateVNResponse{ValidateStatus::PASS, person.Vietnam});
  }

  // Without an identity this answers with an empty one, where GetIdentity gives a 404.
  Reply GetIdentityVN(Person& person, const std::string&) { return Answer(GetIdentityVNResponse{person.Vietnam}); }

  Reply GetPurchasedAmount(Person& person, const std::string&) {
    return Answer(GetPurchasedAmountResponse{YuanThisMonth(person)});
  }

  Reply GameTimeReport(Person& person, const std::string& body) {
    // A report is an increment, not a total: after reports of 60 and 30 seconds on one day,
    // GetGameTime has risen by 90.
    SecondsToday(person) += Json::Read<GameTimeReportRequest>(body).Seconds;
    return Acknowledge(person, body);
  }

  Reply GetGameTime(Person& person, const std::string&) { return Answer(GetGameTimeResponse{SecondsToday(person)}); }

  // Also registered as an endpoint of its own, for calls that change nothing here, hence the
  // parameters it ignores.
  Reply Acknowledge(Person&, const std::string&) { return Reply::Json("{}"); }

  const AccountService accounts_;
  const Now now_;
  std::mutex mutex_;
  std::map<int64_t, Person> people_;
};

IdentityService::IdentityService(Server& server, AccountService accounts, Now now)
    : state_(std::make_shared<State>(std::move(accounts), std::move(now))) {
  // Mount uses shared_from_this, so it has to wait until state_ owns the State.
  state_->Mount(server);
}

// Const covers the pointer, not the State behind it, so the change shows in all copies of this
// service.
void IdentityService::AddSpending(int64_t userId, float yuan) const {
  state_->With(userId, [&](Person& person) { state_->YuanThisMonth(person) += yuan; });
}

void IdentityService::AddPlayTime(int64_t userId, int64_t seconds) const {
  state_->With(userId, [&](Person& person) { state_->SecondsToday(person) += seconds; });
}

int64_t IdentityService::SecondsPlayedToday(int64_t userId) const {
  return state_->With(userId, [&](Person& person) { return state_->SecondsToday(person); });
}

}  // namespace Tavimor::Sandbox
