#include "fixture.h"

#include "base/pattern.h"
#include "platform/ui/localization_table.h"

namespace Tavimor::Services::Accounts {
namespace {

using ViviRor::Config::EngineAccountAgent;

const std::vector<TestAgent> kAgents = {{EngineAccountAgent::AndroidAccountAgent, TapTap},
                                        {EngineAccountAgent::AndroidAccountAgent, Game4399},
                                        {EngineAccountAgent::AndroidAccountAgent, Google},
                                        {EngineAccountAgent::AndroidAccountAgent, Apple}};

ViviRor::Config::GameConfig ConfigWithChannel() {
  auto config = DefaultGameConfig();
  config.Distro.GrantTypes->push_back(std::make_shared<ViviRor::Config::NativeAuthGrantType>("TapTap"));
  return config;
}

void Note(const std::string& line) {
  EXPECT_TRUE(Runtime::Current().IsMainThread()) << line;
  TestAccounts::Windows().Note(line);
}

auto Noting(std::string name) {
  return [name](const AccountGenericResult& result) {
    const AccountFailResult& fail = result.Error.Error;
    Note(result.IsOk()
             ? fmt::format("{} ok {}{}", name, EnumName(result.Data.SdkType), result.Data.IsRenew ? " renewed" : "")
             : fmt::format("{} failed {} {} {}", name, EnumName(fail.SdkType), fail.ErrCode, fail.ErrMsg));
  };
}

void NoteEvents() {
  SdkEvents& events = SdkEvents::Instance();
  events.LoginResultAction.Add(Noting("login"));
  events.RenewResultAction.Add(Noting("renew"));
  events.SignUpResultAction.Add(Noting("signup"));
  events.LogoutAction.Add([](bool) { Note("logout"); });
  events.OnAccountChange.Add(
      [](const LoginGenericResult& result) { Note(result.IsOk() ? "changed" : "change failed"); });
  events.OnBindEmail.Add(
      [](const std::string& state, const std::string& data) { Note("email " + state + " " + data); });
  events.OnDisAgreePrivacy.Add([](const std::string& extra) { Note("refused " + extra); });
}

void SetUpProcess() {
  LocalizationTable::Instance().SetCurrentLanguage("Chinese");  // that of the flows' default texts
  NoteEvents();
}

}  // namespace

AccountTest::AccountTest() : accounts(runtime, kAgents, ConfigWithChannel()) { SetUpProcess(); }

AccountTest::~AccountTest() {
  const Pattern secret(R"re((?i)(?:Bearer |(?:password|code|credential|token|guestId)\\?":\\?")([^"\\]{6,}))re");
  for (const Sandbox::Request& request : backend.Requests()) {
    const std::string sent = request.Body + std::string(request.Headers.Get("Authorization").value_or(""));
    for (const auto& match : secret.FindAll(sent))
      EXPECT_EQ(runtime.Log().CountValue(match.Groups[1]), 0) << match.Text();
  }
}

void AccountTest::Restart() {
  runtime.Restart();
  accounts.Start();
  SetUpProcess();
}

Reply AccountTest::Refuse(int code, const std::string& details) {
  return Reply::Json(fmt::format(R"({{"error":{},"msg":"no","errordetails":{}}})", code, details), 400);
}

}  // namespace Tavimor::Services::Accounts
