/*
 * Plays whole user journeys, from the start screen through sign-in and the identity form to
 * purchases, mail and pushes. Small functions build the common parts of a script, and the tests
 * join them into one text. Where a test must act in the middle of a script, it starts the app,
 * waits with `Shows` or `Logs` for a known point, changes the back-end, and sends an SMS to
 * release the script from its `sms` step. `Succeeds` then waits for the exit. The last test builds
 * a game module outside the source tree and has the host load it.
 */
#include <mutex>

#include <fmt/core.h>

#include "base/text.h"
#include "e2e/played_app.h"
#include "game/install.h"

namespace Tavimor::Testing {
namespace {

namespace fs = std::filesystem;
using Sandbox::Reply;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kPassword = "orchid-42-Lamp";
constexpr const char* kAdult = "110101199003077758";
// Digits 7 to 14 of an identity number are the birth date. Here they are 20110601, so this user is
// 12 on the Friday in March 2024 that the test of a minor sets.
constexpr const char* kBornIn2011 = "110101201106011233";
constexpr const char* kAnna = "13900139001";
constexpr const char* kBen = "13900139002";
constexpr const char* kMailTopic = "mailbox-attachments";

const std::string kBuy = "click Shop/60 Gems\nwait Delivered: 60 Gems\nwait \"160 coins\"\n";

std::string SignIn(const char* number, const char* password = kPassword) {
  return fmt::format("type AccountInputField {}\ntype PasswordInputField {}\nclick LoginBtn\n", number, password);
}

/// From the start screen to the lobby, for a user who has no identity yet.
std::string Enter(const char* number, const char* identity = kAdult) {
  return "click Play\n" + SignIn(number) +
         fmt::format(
             "type \"nameInput/InputField (Glyf)\" 林晚\ntype \"idInput/InputField (Glyf)\" {}\n"
             "click buttonGroup/confirmButton\nwait Welcome\n",
             identity);
}

// Splitting gives one piece more than there are matches: two matches make three pieces. This
// relies on `Split` returning one piece even for an empty text, which `AppLog` gives while there
// is no log; with no piece the subtraction would wrap round.
size_t Occurrences(const std::string& text, const std::string& part) { return Split(text, part).size() - 1; }

class Journey : public PlayedApp {
 protected:
  bool Shows(const std::string& text) {
    return Eventually([&] { return Contains(Output(), text); });
  }

  // Waits for at least `count` matches in the whole log. To wait for a repeated event, count the
  // earlier ones too.
  bool Logs(const std::string& text, size_t count = 1) {
    return Eventually([&] { return Occurrences(AppLog(), text) >= count; });
  }

  const int64_t anna = backend.Accounts.AddAccount(kAnna, kPassword);
  const int64_t ben = backend.Accounts.AddAccount(kBen, kPassword);
};

TEST_F(Journey, OfTheDemoDeliversOnceAndLeavesNoSecretInTheLog) {
  std::vector<std::string> secrets{kPassword, kAdult, "林晚", "token-1"};
  std::mutex mutex;
  const auto keep = [&](const auto&, const std::string& secret) {
    const std::lock_guard lock(mutex);
    secrets.push_back(secret);
  };
  // Declared after `secrets` and `mutex`, so it is destroyed before them: the callback holds both
  // by reference.
  const Subscription listening[] = {backend.Accounts.CodeSent().Subscribe(keep),
                                    backend.Accounts.SessionOpened().Subscribe(keep)};
  backend.Operations.SetUpdateConfig({.Hotfix = Sandbox::PublishSampleUpdate(backend.Cdn)});

  ASSERT_TRUE(Plays(ReadFileText(TAVIMOR_SOURCE "/sandbox/demo/journey/1-first-start.txt")));
  ASSERT_TRUE(Plays(ReadFileText(TAVIMOR_SOURCE "/sandbox/demo/journey/2-second-start.txt")));
  // `Start` removes the old output, so this looks at the second start alone, which must ask for
  // neither sign-in nor identity. The request counts below cover both starts.
  EXPECT_THAT(Output(), Not(testing::AnyOf(HasSubstr("LoginView"), HasSubstr("RealNameView"))));
  EXPECT_EQ(backend.Server.RequestCount("/v1/Pay/Claim"), 1u);
  EXPECT_EQ(backend.Server.RequestCount("/Pay/NotifyPaidItems"), 1u);

  const std::lock_guard lock(mutex);
  ASSERT_EQ(secrets.size(), 7u);  // the code, and the sessions of the registration and the sign-in
  // As a whole word: six digits may well stand inside a longer number.
  const auto logged = [log = AppLog()](const std::string& secret) {
    return testing::Value(log, testing::ContainsRegex("[^0-9]" + secret + "[^0-9]"));
  };
  for (const std::string& secret : secrets) EXPECT_FALSE(logged(secret)) << secret;
  EXPECT_THAT(AppLog(), Not(HasSubstr("[Exception]")));
}

TEST_F(Journey, OfAMinorHasNoPurchaseOverTheLimitAndEndsWithThePlayHour) {
  // The server's clock stands still, so the skip must end before the device asks it again, a minute after the first
  // time: a later answer would turn the device's clock back.
  const DateTime friday_evening(2024, 3, 15, 20, 59, 40, 8h);
  backend.Server.On("/Time/UtcNow",
                    Reply::Json(fmt::format(R"({{"time":"{}"}})", friday_evening.ToUnixMilliseconds())));
  backend.Identities.AddSpending(anna, 195);

  ASSERT_TRUE(Plays(Enter(kAnna, kBornIn2011) +
                    "click Shop/60 Gems\nwait Not bought: AntiaddictionLimit\nclick buttonGroup/confirmButton\n"
                    "skip 40\nclick AntiAddictionView/content/buttonGroup/changeAccountButton\nwait Signed out"));
  // The limit must stop the purchase on the device, before the server hears of it.
  EXPECT_EQ(backend.Server.RequestCount("/v1/Pay/Purchase"), 0u);
  EXPECT_GT(Output().find("AntiAddictionView/content/buttonGroup/quitButton"), Output().find("Not bought"));
}

TEST_F(Journey, EndsOnTheFirstDeviceWhenASecondSignsIn) {
  const auto first = Start(Enter(kAnna) + "wait Signed in on another device\nskip 20\ntimeout 60\nsms");
  // The first device must be connected to messaging before the second signs in, or the notice
  // could find nobody listening.
  ASSERT_TRUE(Shows("Welcome") && Logs("MessagingClient_OnConnect")) << Output();

  const Sandbox::Phone other(folder / "other", backend);
  // This phone bypasses the fixture's `Start`, so the script needs its own `speed` line. `SignIn`
  // is enough in place of `Enter`, because Anna gave her identity on the first device.
  ReplaceFile(folder / "other-script", "speed 10\nclick Play\n" + SignIn(kAnna, "wrong-42-Lamp") +
                                           "wait temp_message\n" + SignIn(kAnna) + kBuy + "wait Mail: Thank you");
  EXPECT_EQ(other.Start(folder / "other-script", folder / "other-output")->Wait(), 0)
      << ReadFileText(folder / "other-output");

  // The first script ends in an `sms` step, which keeps that app running until the second device
  // is done. A late reconnection or a stray push would thus still reach its log.
  phone.ReceiveSms("The other device is done.");
  ASSERT_TRUE(Succeeds(*first));
  // The game logs out for each `OnMultiLogin`, and can do so only on the main thread.
  EXPECT_EQ(Occurrences(AppLog(), "AdministrativeActionTrue"), 1u);
  EXPECT_EQ(Occurrences(AppLog(), "MessagingClient_Logout"), 1u);
  EXPECT_EQ(Occurrences(AppLog(), "MessagingClient_OnConnect"), 1u);
  EXPECT_THAT(AppLog(), Not(HasSubstr("receive mail")));
}

TEST_F(Journey, OfTheNextUserHasOnlyTheirOwnPushes) {
  backend.Mail.Send(anna, {.Title = "For Anna"});
  backend.Mail.Send(ben, {.Title = "For Ben"});
  backend.Push.Push(anna, kMailTopic, "early for Anna");
  // Two sign-ins within a second would run into the catalogue's throttle.
  const auto app =
      Start(Enter(kAnna) + "wait Mail: For Anna\nclick LogOut\nskip 2\n" + Enter(kBen) + "wait Mail: For Ben");
  ASSERT_TRUE(Shows(fmt::format("Welcome, user {}", ben))) << Output();

  // Ben is signed in on this phone by now, so a push to Anna must find no listener here.
  backend.Push.Push(anna, kMailTopic, "late for Anna");
  backend.Push.Push(ben, kMailTopic, "for Ben");
  ASSERT_TRUE(Succeeds(*app));
  EXPECT_EQ(Occurrences(AppLog(), "receive mail attachments"), 2u);
  EXPECT_THAT(AppLog(), Not(HasSubstr("late for Anna")));
}

TEST_F(Journey, GoesOnWhenTheBackEndIsBack) {
  // The `sms` steps hold the script while the test takes the back-end away, brings it back, and
  // waits for the pushes to reconnect.
  const auto app = Start(Enter(kAnna) +
                         "sms\nclick Refresh\nwait Something went wrong\nclick Shop/60 Gems\nwait Not bought\n"
                         "sms\nskip 6\nsms\n" +
                         kBuy + "wait Mail: Thank you");
  ASSERT_TRUE(Shows("Welcome") && Logs("MessagingClient_OnConnect")) << Output();
  backend.GoAway();
  phone.ReceiveSms("The back-end is down.");
  ASSERT_TRUE(Shows("Not bought")) << Output();

  backend.ComeBack();
  phone.ReceiveSms("It is up again.");
  // The log still holds the first connection, so the reconnection is the second match.
  ASSERT_TRUE(Logs("MessagingClient_OnConnect", 2) && Shows("It is up again.")) << AppLog();
  phone.ReceiveSms("So are the pushes.");
  ASSERT_TRUE(Succeeds(*app));
  // The purchase tried during the outage must leave no order behind; the one order is that of
  // `kBuy`.
  EXPECT_EQ(backend.Pay.OrdersOf(anna).size(), 1u);
}

TEST_F(Journey, DeliversAtTheNextStartWhatTheGameServerMissed) {
  backend.Server.On("/Pay/NotifyPaidItems", Reply{.Status = 503});
  ASSERT_TRUE(Plays(Enter(kAnna) + "click Shop/60 Gems\nwait Something went wrong"));

  // A new service on the same server takes over the path that answered 503 until now. The next
  // script buys nothing, so its coins can come only from the order already paid.
  const Sandbox::GameService mended(backend.Server, backend.Accounts, backend.Pay, backend.Mail, backend.Push);
  EXPECT_TRUE(Plays("click Play\nwait \"160 coins\"\nwait Mail: Thank you"));
}

using Package = PlayedApp;

TEST_F(Package, BuildsAModuleOutsideTheTreeThatTheHostLoads) {
  const fs::path prefix = folder / "prefix";
  // Without the recursive option, this copies the files of the folder but not its subfolders.
  fs::copy(TAVIMOR_SOURCE "/sandbox/outside_game", folder / "game");
  // The order matters: the project is configured against the installed prefix, then built. A
  // failure stops the test at once and shows that command's output.
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {TAVIMOR_CMAKE, "--install", TAVIMOR_BUILD, "--prefix", prefix},
           {TAVIMOR_CMAKE, "-GNinja", "-S", folder / "game", "-B", folder / "build",
            "-DCMAKE_CXX_COMPILER=" TAVIMOR_COMPILER, "-DCMAKE_PREFIX_PATH=" + prefix.native()},
           {TAVIMOR_CMAKE, "--build", folder / "build"}}) {
    ASSERT_EQ(Sandbox::ChildProcess(command, folder / "output").Wait(), 0) << Output();
  }

  const fs::path module = "ZellHotUpdate.dll.bytes";
  // The package already has a module of this name, and without `overwrite_existing` the copy would
  // throw.
  fs::copy(folder / "build" / module, phone.Package() / module, fs::copy_options::overwrite_existing);
  EXPECT_TRUE(Plays("wait Built outside, for Marrowglen"));
}

}  // namespace
}  // namespace Tavimor::Testing
