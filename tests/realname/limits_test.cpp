/*
 * Tests how long a user may play and how much they may spend, by region, age and server time. A
 * test sets an identity and a clock, calls Check to put the policy into force, then lets simulated
 * time pass or tries a purchase. Results are read from status codes, from the dialog on screen and
 * from what the scripted service was told. The order matters: purchases are judged by the identity
 * of the last check, and a new identity counts only after another one. Further tests cover the
 * server clock itself, which the limits depend on.
 */
#include "base/files.h"
#include "ops/clients/time_client.h"
#include "platform/ui/localization_table.h"
#include "realname/fixture.h"
#include "realname/limits/policy.h"
#include "support/allocations.h"

namespace Tavimor::RealName {
namespace {

// The offset is the region's own. Times written without a zone are parsed with it, so "20:00" in a
// test means the wall clock of the players there.
class LimitsTest : public RealNameTest {
 protected:
  LimitsTest(Region region, DateTime::UtcOffset offset) : RealNameTest(region), offset_(offset) {}

  DateTime At(std::string_view text) const { return DateTime::Parse(text, offset_); }

  // Puts the identity straight into memory, with no form, request or cache. It belongs to the
  // fixture's uid, so it does not cover a user who signs in later.
  void Identify(std::string_view birthday, std::string number = {}) {
    realName->SetRunTimeRealNameInfo(
        RealNameInfo{.Uid = uid, .IdCardNumber = number, .BirthDateUnixTime = At(birthday).ToUnixSeconds()});
  }

  /// The status of the check; 0 for a pass.
  int Check() { return runtime.Await(limits->CheckStatus(Utils::ServerNow())).Error.StatusCode; }

  CheckCanPurchase Buy(double price) { return runtime.Await(RealNameStateManager::Instance().CanPurchase(price)); }
  // Folds both outcomes into one number: the code inside the result if the purchase may go on,
  // otherwise the code of the error.
  int StatusOfBuying(double price) {
    const CheckCanPurchase result = Buy(price);
    return result.IsOk() ? result.Data.StatusCode : result.Error.StatusCode;
  }

  void Play(Duration duration) { runtime.Advance(duration, 30s); }
  // Returns how long it took for the dialog to appear, looking for at most four hours. The answer
  // is a multiple of the 30 s step.
  Duration PlayUntilDialog() {
    return runtime.AdvanceUntil([] { return Player::Sees("AntiAddictionView"); }, 4h, 30s);
  }
  // A stop offers a way out but no way to continue, while a mere notice has a confirm button.
  static bool IsStopped() { return Player::Sees("quitButton") && !Player::Sees("confirmButton"); }

 private:
  DateTime::UtcOffset offset_;
};

class ChinaLimits : public LimitsTest {
 protected:
  ChinaLimits() : LimitsTest(Region::China, chinaOffset) {}
};

// The user is 14. The hour includes its first second and excludes its last: 20:00:00 passes and
// 21:00:00 does not. The flag decides whether exchanged working days count: with it, Sunday 29
// September is refused and Monday 7 October passes, and without it the two swap. The holiday on 1
// May passes even with the flag off.
TEST_F(ChinaLimits, MinorsPlayOneHourOnWeekendsAndHolidays) {
  Identify("2010-01-01");
  for (const auto& [time, swaps, status] :
       Rows<std::string, bool, int>{{"2024-03-15 19:59:59", true, 505},  // Friday
                                    {"2024-03-15 20:00:00", true, 0},
                                    {"2024-03-17 20:59:59", true, 0},  // Sunday
                                    {"2024-03-17 21:00:00", true, 505},
                                    {"2024-03-14 20:30:00", true, 505},  // Thursday
                                    {"2024-05-01 20:10:00", false, 0},   // a holiday on a Wednesday
                                    {"2024-09-29 20:10:00", true, 505},  // a Sunday that is worked
                                    {"2024-09-29 20:10:00", false, 0},
                                    {"2024-10-07 20:10:00", true, 0},  // a Monday off in exchange
                                    {"2024-10-07 20:10:00", false, 505}}) {
    SetTime(At(time));
    Distro().AntiAddictionChannelConfig->useTiaoxiu = swaps;
    EXPECT_EQ(Check(), status) << time;
  }
}

TEST_F(ChinaLimits, AgesTurnAtMidnightInChina) {
  Distro().AntiAddictionChannelConfig->isEnableCADPA = true;
  // Midnight in China is still 16:00 UTC on 13 March, so an age counted in UTC would make the user
  // born on 2006-03-14 a minor for eight more hours. Thursday is no play day, hence every minor is
  // refused: 1011 under twelve, 505 from twelve on. A birth date in the future falls in the
  // youngest group.
  SetTime(At("2024-03-14 00:00:00"));
  for (const auto& [birthday, status] : Rows<std::string, int>{{"1960-05-05", 0},
                                                               {"2006-03-14", 0},
                                                               {"2006-03-15", 505},
                                                               {"2012-03-14", 505},
                                                               {"2012-03-15", 1011},
                                                               {"2030-01-01", 1011}}) {
    Identify(birthday);
    EXPECT_EQ(Check(), status) << birthday;
  }
}

TEST_F(ChinaLimits, PlayStopsAtNineUntilTheUserSignsOut) {
  Identify("2010-01-01");
  SetTime(At("2024-03-16 20:50:00"));
  ASSERT_EQ(Check(), 0);
  // Ten minutes after 20:50 it is 21:00, the end of the permitted hour.
  EXPECT_EQ(PlayUntilDialog(), 10min);
  EXPECT_TRUE(IsStopped());
  EXPECT_THAT(accounts.Backend().Requests("/Idcheck/SessionHeartBeat").at(1).Body, testing::HasSubstr(uid));
  // The language changes while the dialog is open, so the button has to replace the text it
  // already shows.
  LocalizationTable::Instance().SetCurrentLanguage("Vietnamese");
  EXPECT_EQ(Player::Read("quitButton"), "Thoát trò chơi");

  Player::Click("changeAccountButton");
  Play(2min);
  EXPECT_FALSE(accounts->StateManager->HasLoggedIn());
  EXPECT_FALSE(Player::Sees("AntiAddictionView"));
}

TEST_F(ChinaLimits, SpendingFollowsTheAgeBands) {
  // Prices are in hundredths of the unit used for the total. For a user of eight with 180 spent,
  // 2000 adds 20 and just reaches 200, while 2001 exceeds it. The remaining amount is counted
  // before the purchase: 200 - 180 = 20, and 400 - 180 = 220 from the age of sixteen. An adult
  // passes even with a negative remainder.
  service.AddSpending(userId, 180);
  for (const auto& [birthday, price, status, remaining] :
       Rows<std::string, double, int, double>{{"2016-03-16", 1, 1007, 0},
                                              {"2016-03-15", 2000, 0, 20},
                                              {"2016-03-15", 2001, 1005, 0},
                                              {"2008-03-16", 5001, 1004, 0},
                                              {"2008-03-15", 10000, 0, 220},
                                              {"2006-03-16", 10001, 1004, 0},
                                              {"2006-03-15", 99900, 0, -100}}) {
    Identify(birthday);
    // The check makes the policy take up the new birthday; its own result is of no interest here.
    // Without it the purchase would be judged by the identity of the previous row.
    Check();
    const CheckCanPurchase result = Buy(price);
    EXPECT_EQ(result.Error.StatusCode, status) << birthday;
    EXPECT_EQ(result.Data.RemainingAmount, remaining) << birthday;
    if (status != 0) Player::Click("confirmButton");
  }
}

// A known total of 180 is enough to refuse another 30 without asking again. A purchase of 1 would
// fit under 200, so it needs a fresh total, and that request is throttled because the last one was
// moments ago. Hence three attempts but one request.
TEST_F(ChinaLimits, TheMonthsTotalIsRememberedUntilTheMonthTurnsInChina) {
  Identify("2012-01-01");
  SetTime(At("2024-03-31 23:59:00"));
  service.AddSpending(userId, 180);
  Check();
  EXPECT_EQ(StatusOfBuying(3000), 1005);
  EXPECT_EQ(StatusOfBuying(3000), 1005);
  EXPECT_EQ(StatusOfBuying(100), GetPurchasedAmountThrottled);
  EXPECT_EQ(Requests("GetPurchasedAmount"), 1u);

  // Waiting 30 s ends the throttling. Midnight on 1 April in China is still March in UTC, and the
  // full 200 is available again because the month is counted in China's time.
  Play(30s);
  SetTime(At("2024-04-01 00:00:00"));
  EXPECT_EQ(Buy(3000).Data.RemainingAmount, 200);
  Play(30s);
  // The total known from the purchase before would allow this one, but a purchase is not granted
  // on memory alone: when the query fails, the purchase fails too.
  Script("GetPurchasedAmount", Reply::Json("{}", 500));
  EXPECT_EQ(StatusOfBuying(3000), GetPurchasedAmountFailed);
}

TEST_F(ChinaLimits, NothingPassesWithoutThisUsersIdentity) {
  EXPECT_EQ(Check(), 503);
  EXPECT_FALSE(limits->CurrenAntiAddictionPolicy);
  // Having an identity is not enough for buying; the refusal lasts until a check has accepted it.
  Identify("1990-01-01");
  EXPECT_EQ(StatusOfBuying(1), 503);
  EXPECT_EQ(Check(), 0);

  // The identity in memory still names the first user, so the second one gets nothing from that
  // adult's birthday.
  accounts->StateManager->Logout();
  accounts.SignIn("child@example.test");
  EXPECT_EQ(Check(), 503);
  EXPECT_EQ(StatusOfBuying(1), 503);
}

TEST_F(ChinaLimits, EverythingPassesWhenSwitchedOff) {
  Distro().AntiAddictionChannelConfig->isEnabled = false;
  // No identity is set in this test and no check has run yet, so the switch alone lets the
  // purchase pass. Removing the purchase function below gives -1 even then.
  EXPECT_EQ(StatusOfBuying(99900), 0);
  EXPECT_EQ(Check(), 0);
  EXPECT_EQ(StatusOfBuying(99900), 0);
  RealNameStateManager::Instance().SetCanPurchaseFunc(nullptr);
  EXPECT_EQ(StatusOfBuying(99900), -1);
}

TEST_F(ChinaLimits, TheServerClockIgnoresTheDeviceAndOutlivesAFailedSync) {
  const DateTime start = Utils::ServerNow();
  int asked = 0;
  ServerTimePoller::SetAutoSyncServerTimeFunc([&] {
    const auto failure = std::make_exception_ptr(TimeoutError());
    // The first sync fails with a timeout and the later ones report one hour past the start. After
    // 60 s the clock shows exactly 60 s more, so neither the failure nor the 8 h jump of the
    // device moved it. The retry 5 s later sets it to the reported time.
    return Observable<DateTime>::FromTask(++asked == 1 ? FailedTask<DateTime>(failure) : CompletedTask(start + 1h));
  });
  runtime.Clock().SetWallTime(runtime.Clock().WallTime() + 8h);
  runtime.Advance(60s, 5s);
  EXPECT_EQ(Utils::ServerNow() - start, 60s);
  runtime.Advance(5s, 5s);
  EXPECT_EQ(Utils::ServerNow() - start, 1h);
}

TEST(RealNameUtils, ALeapDaysChildAgesOnTheLastOfFebruary) {
  const int64_t birth = DateTime::Parse("2008-02-29", chinaOffset).ToUnixSeconds();
  // 16:00 UTC on the 27th is midnight of 28 February in China. 2026 has no 29th, so the child
  // turns eighteen in that second.
  for (const auto& [now, age] : Rows<std::string, int>{{"2026-02-27T15:59:59Z", 17}, {"2026-02-27T16:00:00Z", 18}})
    EXPECT_EQ(Utils::RealNameUtils::GetAgeByUnixSeconds(birth, DateTime::Parse(now), chinaOffset), age) << now;
}

class VietnamLimits : public LimitsTest {
 protected:
  VietnamLimits() : LimitsTest(Region::Vietnam, vietnamOffset) { Identify("1990-01-01"); }

  /// Sessions are written down every three minutes, so a limit is seen that much later at most.
  void ExpectDialogAfter(Duration expected) {
    const Duration waited = PlayUntilDialog();
    // The tolerance is the 180 s between two writes plus the 30 s step of the search.
    EXPECT_NEAR(ToSeconds(waited), ToSeconds(expected), 210);
  }

  // The notice comes at 150 minutes and the stop at 180, so the caller passes what is left of the
  // first 150. The notice has to be confirmed, or the search for the second dialog would find the
  // first one still open.
  void ExpectNoticeThenStop(Duration untilNotice) {
    ExpectDialogAfter(untilNotice);
    EXPECT_TRUE(Player::SeesText("150"));
    Player::Click("confirmButton");
    ExpectDialogAfter(30min);
    EXPECT_TRUE(IsStopped());
  }

  AntiAddictionPlaytimeRecord OnlyRecord() {
    const auto records = limits->CurrenAntiAddictionPolicy->GetCacheAntiAddictionCacheDataByUid(uid)->PlaytimeRecords;
    EXPECT_EQ(records.size(), 1u);
    return records.at(0);
  }
};

// The number counts as well as the birthday. In 001207000123 the digits 207 stand for a birth in
// 2007, which refuses a user whose birthday says 1990, and 490 points to the next century. The
// last row turns eighteen on the day of the test.
TEST_F(VietnamLimits, OnlyAdultsPlay) {
  for (const auto& [birthday, number, status] :
       Rows<std::string, std::string, int>{{"2006-03-16", "", 1012},
                                           {"2030-01-01", "", 1012},
                                           {"1990-01-01", "001207000123", 1012},
                                           {"1990-01-01", "001490000123", 1012},
                                           {"2006-03-15", "001206000123", 0}}) {
    Identify(birthday, number);
    EXPECT_EQ(Check(), status) << birthday << number;
  }
}

TEST_F(VietnamLimits, ADayHasOneNoticeAndAStopAcrossARestart) {
  ASSERT_EQ(Check(), 0);
  Play(61min);
  Restart();
  // The identity lived in memory only and must be set again after the restart. The 61 minutes come
  // back by themselves, which leaves about 90 until the notice.
  Identify("1990-01-01");
  ASSERT_EQ(Check(), 0);
  ASSERT_GT(limits->GetGameTimeFromServer, 0);
  ExpectNoticeThenStop(90min);
}

TEST_F(VietnamLimits, ARepairedClockKeepsWhatWasPlayedAndReported) {
  ASSERT_EQ(Check(), 0);
  Play(60min);
  const auto before = OnlyRecord();
  SetTime(Utils::ServerNow() + 120s);
  EXPECT_EQ(OnlyRecord().StartUnix, before.StartUnix);
  // Whether the clock leaps ahead, stays or falls back three hours, the hour played remains 3600 s
  // and the reported part is unchanged. The notice is then due after 90 more minutes, and the
  // service ends up with about 10800 s, the full three hours.
  for (const Duration jump : {Duration(1h), Duration(0), Duration(-3h)}) {
    SetTime(Utils::ServerNow() + jump);
    EXPECT_EQ(OnlyRecord().Playtime, 3600);
    EXPECT_EQ(OnlyRecord().HasReportedTimes, before.HasReportedTimes);
  }
  ExpectNoticeThenStop(90min);
  EXPECT_NEAR(service.SecondsPlayedToday(userId), 10800, 480);
}

TEST_F(VietnamLimits, AUserWhoIsPastTheLimitIsStoppedAtOnce) {
  service.AddPlayTime(userId, 10800);
  EXPECT_EQ(Check(), 1014);
  EXPECT_TRUE(IsStopped());
}

TEST_F(VietnamLimits, MidnightStartsANewDay) {
  SetTime(At("2024-03-15 23:30:00"));
  service.AddPlayTime(userId, 3000);
  ASSERT_EQ(Check(), 0);
  // At 23:50 the day holds the 3000 s from the service plus 1200 s of play. Thirty minutes later
  // it is 00:20 and only the 1200 s since midnight count. The cache is updated by hand because the
  // session is otherwise written down every three minutes.
  for (const auto& [minutes, seconds] : Rows<int, int64_t>{{20, 4200}, {30, 1200}}) {
    Play(std::chrono::minutes(minutes));
    limits->UpdateGameTimeCache();
    EXPECT_EQ(limits->GetCaculatedDayGameTime(), seconds);
  }
  // A whole day passes in a single step and it is 00:20 again, so the new day once more holds 1200
  // s.
  runtime.Advance(24h, 24h);
  EXPECT_EQ(limits->GetCaculatedDayGameTime(), 1200);
}

TEST_F(VietnamLimits, ALateAnswerToAReportUndoesNoUpdate) {
  ASSERT_EQ(Check(), 0);
  Play(1min);
  limits->UpdateGameTimeCache();
  // The report carries 60 s and is left unanswered while the record grows to 65. When the answer
  // arrives it may mark 60 as reported, but it must not put the older playtime back.
  Script("GameTimeReport", {.Mishap = Mishap::Stall});
  limits->UploadGameTime(*realName);
  runtime.Advance(5s, 5s);
  limits->UpdateGameTimeCache();
  accounts.Backend().Resume();
  runtime.Settle();
  EXPECT_EQ(OnlyRecord().Playtime, 65);
  EXPECT_EQ(OnlyRecord().HasReportedTimes, 60);
}

TEST_F(VietnamLimits, NeitherASilentServiceNorAFailedWriteStopsTheCount) {
  Script("GetGameTime", {.Mishap = Mishap::Stall});
  Script("GameTimeReport", Reply::Json("{}", 500));
  const auto check = limits->CheckStatus(Utils::ServerNow()).Start();
  // The check waits 3 s for the service's figure and then goes on without it.
  EXPECT_EQ(runtime.AdvanceUntil([&] { return check.IsDone(); }, 10s, 1s), 3s);
  accounts.Backend().Resume();

  const auto folder = runtime->Folders().Data / "AntiAddiction";
  std::filesystem::remove_all(folder);
  // A file now stands where the folder should be, so nothing can be written beneath it. The ten
  // minutes played meanwhile must survive in memory: the notice comes 140 minutes later, at 150 in
  // total.
  ReplaceFile(folder, "in the way");
  Play(10min);
  RemoveFile(folder);
  ExpectNoticeThenStop(140min);
  EXPECT_EQ(OnlyRecord().HasReportedTimes, 0);
}

TEST_F(VietnamLimits, ACheckDoesNotPassAUserWhoLeftWhileItWaited) {
  Script("GetGameTime", {.Mishap = Mishap::Stall});
  const auto check = limits->CheckStatus(Utils::ServerNow()).Start();
  // The logout has to fall between the request and its answer, so the test waits for the request
  // to arrive first. The check must then judge the user anew and refuse, and no play time may be
  // reported for the one who left.
  accounts.Backend().WaitForRequest("/Idcheck/GetGameTime");
  accounts->StateManager->Logout();
  accounts.Backend().Resume();
  EXPECT_EQ(runtime.Await(check).Error.StatusCode, 503);
  Play(1min);
  EXPECT_EQ(Requests("GameTimeReport"), 0u);
}

TEST_F(VietnamLimits, KeepsAWeekOfSessionsAndNoneFromTheFuture) {
  ASSERT_EQ(Check(), 0);
  const int64_t now = limits->StartUnixTime;
  const int64_t weekAgo = now - 7 * 24 * 3600;
  // One second past the week is dropped, exactly a week is kept, and a start in the future is
  // dropped. The running session is removed next, so that the one survivor can be checked alone.
  for (const int64_t start : {weekAgo - 1, weekAgo, now + 1}) limits->StartNewPlayTimeRecord(start);
  limits->RemoveTargetStartTimeGameTimeCache(now);
  EXPECT_EQ(OnlyRecord().StartUnix, weekAgo);
}

TEST_F(VietnamLimits, AnIdleFrameAllocatesNothing) {
  ASSERT_EQ(Check(), 0);
  runtime.Advance(1s);
  EXPECT_EQ(CountAllocations([&] {
              // The clock moves without frames, so the single counted frame has to deal with a gap
              // of six seconds. The second before lets first-time allocations happen outside the
              // count.
              runtime.Clock().Advance(6s);
              runtime->Frame(20ms);
            }),
            0);
}

// The client is taken by value, so the coroutine keeps its own share of it while it is suspended.
// A reply without a time counts as 0, the start of 1970.
Task<DateTime> AskServerTime(std::shared_ptr<ServerTime::V1::TimeClient> client, CancellationToken token) {
  const auto reply = co_await client->UtcNowAsync(token);
  co_return DateTime::FromUnixMilliseconds(std::stoll(reply.Time.value_or("0")));
}

// The poller hands its sync the token of its own lifetime. The answer then still ends the request, but it must not
// bring the poller back once it is gone.
TEST(ServerClock, AnAnswerThatArrivesAfterThePollerIsGoneSetsNothing) {
  TestRuntime runtime;
  TestBackend backend(runtime);
  const auto client = std::make_shared<ServerTime::V1::TimeClient>("", backend.Client);
  ServerTimePoller::SetAutoSyncServerTimeFunc([client] {
    return Observable<DateTime>([client](CancellationToken token) { return AskServerTime(client, token); });
  });
  backend.On("/Time/UtcNow", Reply{200, R"({"time":"1700000000000"})", {}, Mishap::StallInBody});
  ServerTimePoller& poller = ServerTimePoller::Instance();
  int synced = 0;
  const Subscription counting = poller.OnSyncServerTimeSuccess.Subscribe([&](int64_t) { ++synced; });
  poller.Initialize(false, runtime.Clock().UtcNow(), 5, 60);
  runtime.Advance(1s);
  backend.WaitForRequest("/Time/UtcNow");
  // The reply has started but its body is held back. Both waits are needed for the poller to be
  // destroyed in the middle of an answer, and not before the request or after its end.
  runtime.PumpUntil([&] { return backend.StalledCount() == 1; });
  poller.Owner().Destroy();
  backend.Resume();
  runtime.Advance(2s);
  EXPECT_EQ(synced, 0);
  // The log is a second witness: a late set that raised no event would leave the counter at 0 but
  // still write its line.
  EXPECT_THAT(runtime.Log().Lines(), testing::Not(testing::Contains(testing::HasSubstr("Set Server Time"))));
}

}  // namespace
}  // namespace Tavimor::RealName
