#include <gmock/gmock.h>

#include "accounts/sdk/hooks/account_windows.h"
#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/state/sdk_events.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/utils/ciphers.h"
#include "accounts/sdk/utils/event_system.h"
#include "accounts/sdk/utils/frequent_check_util.h"
#include "accounts/sdk/utils/observable_result.h"
#include "accounts/sdk/utils/resources.h"
#include "accounts/sdk/utils/validation.h"
#include "base/crypto.h"
#include "base/encoding.h"
#include "core/libs/data_helper.h"
#include "platform/ui/localization_table.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "support/configuration.h"
#include "support/rows.h"

namespace Tavimor::Services::Accounts {
namespace {

using namespace Testing;
using testing::ElementsAre;

struct AccountUtils : testing::Test {
  AccountUtils() { Core::Libs::InstallDefaultAgents(); }

  TestRuntime runtime;
};

TEST_F(AccountUtils, RecogniseAccountsByTheirWholeText) {
  // A word character is a letter, a decimal digit, a nonspacing mark or a connector punctuation of any script.
  for (const auto& [address, valid] : Rows<std::string, bool>{{"a.b-c@mail.qq.com", true},
                                                              {"玩家@b.cn", true},
                                                              {"a@[10.0.0.1]", true},
                                                              {"jose\u0301@b.com", true},
                                                              {"a@cafe\u0301.com", true},
                                                              {"a‿b@c.com", true},
                                                              {"a﹏b@c.com", true},
                                                              {"a_b٣@c.com", true},
                                                              {"a²@b.com", false},
                                                              {"①@b.com", false},
                                                              {"a@x².com", false},
                                                              {"Ⅻ@b.com", false},
                                                              {"", false},
                                                              {"a@b", false},
                                                              {"a@b.store", false},
                                                              {"a@b.cn\n", false},
                                                              {" a@b.cn", false}}) {
    EXPECT_EQ(RegexUtil::IsEmail(address), valid) << address;
  }
  for (const char* other : {"23800138000", "1380013800", "1,800138000", "1380013800０"})
    EXPECT_FALSE(RegexUtil::IsPhoneNumber(other)) << other;
  EXPECT_EQ(RegexUtil::EmailToLowerCase("Ab@QQ.Com"), "Ab@qq.com");
  EXPECT_EQ(EmailUtil::GetEmailMainUrl("qq@Outlook.com"), "https://mail.example.test/hotmail");
  EXPECT_EQ(EmailUtil::GetEmailMainUrl("a@x&y=邮.z.com"), "https://search.example.test/s?wd=x%26y%3D%E9%82%AE.z");
}

TEST_F(AccountUtils, GiveTheLastFaultOfANewPassword) {
  const auto config = std::make_shared<ViviRor::Config::GameConfig>();
  ViviRor::Config::SdkConfigManager::SetGameConfig(config);
  for (const auto& [complex, password, fault] :
       Rows<bool, std::string, std::string>{{false, "abcdefg1", ""},
                                            {false, "a1😀😀😀", ""},
                                            {false, "abcdefgh", "字母和数字"},
                                            {false, "a 1", "字母和数字"},
                                            {false, "abcd　efg1", "不含空格"},
                                            {false, std::string(31, 'a') + "1", ""},
                                            {false, std::string(32, 'a') + "1", "过长"},
                                            {true, "Abcdefg!", ""},
                                            {true, "abcdefg1", "大小写"},
                                            {true, "Abcdefg\\", "大小写"}}) {
    if (complex) config->Distro.AdditionalRules.emplace().UseComplexPasswordCheck = true;
    std::string message = "stale";
    EXPECT_EQ(RegexUtil::ValidatePassword(password, message), fault.empty()) << password;
    EXPECT_THAT(message, testing::HasSubstr(fault)) << password;
  }
}

TEST_F(AccountUtils, LimitAttemptsInWindowsThatDoNotSlide) {
  using namespace FrequentCheckUtil;
  using Seconds = std::vector<int64_t>;
  EXPECT_THAT(Throttle(Seconds{0, 4, 5, 6, 2, 12}, 5000), ElementsAre(Seconds{0, 4, 5}, Seconds{6, 2}, Seconds{12}));
  EXPECT_THROW(CheckFrequent("unknown"), ArgumentError);

  auto& store = Core::Libs::DataHelper::Instance();
  store.SetString("FrequentCheckCache_tag", "[damaged");
  FreshFreezeTime("tag", 5, 0.1f, 5000, 2, 6);
  EXPECT_FALSE(GetUnFreezeTime("tag").first);
  EXPECT_FALSE(CheckFrequent("tag").Refused);
  EXPECT_EQ(store.GetString("FrequentCheckCache_tag", ""), R"(["2024-03-15T12:00:00+08:00"])");
  for (int attempt = 2; attempt <= 13; ++attempt) {
    runtime.Clock().Advance(3s);
    EXPECT_EQ(CheckFrequent("tag"), Verdict());
  }
  EXPECT_EQ(GetDateCache("tag").size(), 6u);
}

TEST_F(AccountUtils, StoreTheAttemptsInTheZoneOfNowAndCountThoseOfEarlierStarts) {
  using namespace FrequentCheckUtil;
  auto& store = Core::Libs::DataHelper::Instance();
  store.SetString("FrequentCheckCache_tag", R"(["2024-03-15T11:59:50.5+08:00","2024-03-15T10:59:59+07:00"])");
  runtime.Clock().SetZone(9h);
  FreshFreezeTime("tag", 5, 0.1f, 5000, 2, 6);

  EXPECT_FALSE(CheckFrequent("tag").Refused);
  EXPECT_EQ(store.GetString("FrequentCheckCache_tag", ""),
            R"(["2024-03-15T12:59:50.5+09:00","2024-03-15T12:59:59+09:00","2024-03-15T13:00:00+09:00"])");
  EXPECT_TRUE(CheckFrequent("tag").Refused);
  EXPECT_EQ(store.GetString("FrequentCheckCache_tag", ""),
            R"(["2024-03-15T13:00:00+09:00","2024-03-15T13:00:00+09:00"])");
}

TEST_F(AccountUtils, PreferATranslationToTheBuiltInText) {
  Localization& texts = Localization::Instance();
  EXPECT_EQ(ErrorCodeText(LegacyErrCode::Success), "");
  int changes = 0;
  texts.OnLocalizeEvent.Add([&] { ++changes; });
  const auto replaced = std::make_shared<ConcreteLocalization>();
  texts.Inject(replaced);
  texts.Inject(std::make_shared<ConcreteLocalization>());
  LocalizationTable::Instance().Add(R"({"Err/Success":{"Polish":"Sukces"}})");
  EXPECT_EQ(changes, 1);

  EXPECT_EQ(ErrorCodeText(LegacyErrCode::Success), "成功");
  EXPECT_EQ(ErrorCodeText(LegacyErrCode::Owned), "Owned");
  texts.SetCurrentLanguage("Polish");
  EXPECT_EQ(ErrorCodeText(LegacyErrCode::Success), "Sukces");
  EXPECT_EQ(texts.GetCultureFromCurrentLanguage(), "pl-PL");
  EXPECT_EQ(Localization::ClientLanguage2ServerLanguage("portuguese"), ServerLanguage::Pt_Br);
  texts.SetCurrentLanguage("16");
  EXPECT_THROW(texts.GetCultureFromCurrentLanguage(), ArgumentError);
}

TEST_F(AccountUtils, LoadTemplatesOnlyThroughAnInjectedSource) {
  EXPECT_FALSE(ResourcesHelper::Instance().Load("Prefabs/SDKCanvas"));
  ResourcesHelper::Instance().Inject(std::make_shared<ConcreteResources>());
  EXPECT_TRUE(ResourcesHelper::Instance().Load("Prefabs/SDKCanvas"));
}

TEST_F(AccountUtils, LogAHandlersErrorAndSkipTheRest) {
  SdkEvents& events = SdkEvents::Instance();
  events.LoginResultAction.Add([](const auto&) { throw Error("broken"); });
  events.LoginResultAction.Add([](const auto&) { ADD_FAILURE(); });
  events.OnLoginResultAction({});
  EXPECT_EQ(runtime.Log().Count("CloudSavaLoginResultAction Get Err:"), 1);
}

TEST_F(AccountUtils, BroadcastToListenersOfOneSignature) {
  constexpr auto kEvent = NewUIEventEnum::AddUseAccount;
  std::string heard;
  const EventSystem::Listener<std::string> listener([&](const std::string& text) { heard += text; });
  EventSystem::AddListener(kEvent, listener);
  EventSystem::AddListener(kEvent, listener);
  EventSystem::Broadcast(LegacyErrCode::Operate_too_often, std::string("a"));
  EXPECT_THROW((void)EventSystem::Listen<>(kEvent, [] {}), EventSystem::ListenerException);
  EXPECT_THROW(EventSystem::Broadcast(kEvent), EventSystem::BroadcastException);
  EXPECT_THROW(EventSystem::BroadcastOnMainThread(kEvent, heard), EventSystem::NoMainThreadRunnerException);
  EventSystem::RemoveListener(kEvent, listener);

  struct Runner : IMainThreadRunner {
    void RunOnMainThread(Action action, float) override { Pending = action; }
    void RunAsyncThread(Action) override {}
    Action Pending;
  };
  const auto runner = std::make_shared<Runner>();
  EventSystem::SetMainThreadRunner(runner);
  EventSystem::BroadcastOnMainThread(kEvent, std::string("b"));
  EventSystem::RemoveListener(kEvent, listener);
  EXPECT_EQ(heard, "aa");
  runner->Pending();
  EXPECT_EQ(heard, "aab");
  EXPECT_THROW(EventSystem::RemoveListener(kEvent, listener), EventSystem::ListenerException);

  Subscription second;
  const Subscription first = EventSystem::Listen<>(kEvent, [&] { second.Reset(); });
  second = EventSystem::Listen<>(kEvent, [] { ADD_FAILURE(); });
  EventSystem::Broadcast(kEvent);
}

TEST_F(AccountUtils, ChainResultsLazily) {
  using namespace ObservableResultExtension;
  using Number = Result<int, std::string>;
  int starts = 0;
  const auto giving = [&](Number result) {
    return Observable<Number>([&starts, result](const auto&) {
      ++starts;
      return CompletedTask(result);
    });
  };
  const auto failing = AndThen(giving(Number::Ok(1)), [&](int n) { return giving(Number::Err(std::to_string(n))); });
  const auto skipping = AndThen(failing, [&](int) { return giving(Number::Ok(0)); });
  const auto recovered = OrElse(skipping, [&](const std::string& e) { return giving(Number::Ok(std::stoi(e) + 1)); });
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(runtime.Await(Map(recovered, [](int n) { return n * 1.5; })).Unwrap(), 3.0);
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(runtime.Await(MapErr(skipping, [](const std::string& e) { return e + "!"; })).Error, "1!");
  EXPECT_THROW(runtime.Await(Map(recovered, [](int) -> int { throw FormatError("x"); })), FormatError);
}

TEST_F(AccountUtils, CountDownOnAButtonForAsLongAsItExists) {
  const auto button = Node::Create()->Add<Ui::Button>();
  const auto image = button->Owner().Add<Ui::Image>();
  const auto label = Node::Create("Text", button->Owner())->Add<Ui::Text>();
  CloudSaveUiUtil::ShowIntervalBtnText(3, button, {}, "on", "off");
  runtime.Advance(1500ms);
  EXPECT_EQ(std::tuple(label->Value(), button->Interactable, image->Picture),
            std::tuple("(2)秒后重新获取", false, "off"));
  runtime.Advance(2s);
  EXPECT_EQ(std::tuple(label->Value(), button->Interactable, image->Picture), std::tuple("获取验证码", true, "on"));

  const auto beside = Node::Create()->Add<Ui::Text>();
  CloudSaveUiUtil::ShowIntervalBtnText(3, button, beside);
  runtime.Advance(900ms);
  button->Owner().Destroy();
  runtime->Frame(300ms);  // the frame in which the next second would be written
  EXPECT_EQ(beside->Value(), "(3)秒后重新获取");
}

TEST_F(AccountUtils, EncipherWithTheKeysOfEachCall) {
  const ICrypt& des = DESCrypt::Instance();
  const std::string sealed = des.Encrypt("明文", "short", "vector-and-more");
  EXPECT_EQ(sealed, ToBase64(DesCbcEncrypt("明文", std::string("short\0\0\0", 8), "vector-a")));
  EXPECT_EQ(des.Decrypt(sealed, "short", "vector-a"), "明文");
  EXPECT_THROW(des.Encrypt("x", "", "vector-a"), CryptoError) << "a weak key";
  EXPECT_THROW(des.Decrypt(sealed, "another", "vector-a"), CryptoError);
  EXPECT_EQ(runtime.Log().Count("Decrypt err "), 1);

  const std::string open =
      "<RSAKeyValue><Modulus>tQKyiPpECsxpi8+CDXPciAmsKxLILlrh5Eei/O3P5mxflePoLQNx91PAoT3jSXDGL+Gvy5uSISFW6zcpapmCAQ=="
      "</Modulus><Exponent>AQAB</Exponent>";
  const std::string secret =
      "<P>8Iko8Arzni2ozHF2SsDChuKfmjwormV8rr2TMwZuxo0=</P><Q>wKXYganyMCvqm2beBOjwL4Mkt8ChH3HFRBkoCPZddkU=</Q>"
      "<DP>S7Dtt/PKS7lUh9kgf09/J1EDJlbN+msnPBmdy423qDU=</DP><DQ>VmhMsuPaCDc6dFdwT713NahZyL1yx1rNQx0Rcuulwg0=</DQ>"
      "<InverseQ>sRK83LFTfQbv4LaK++d7kX/nS77MqB3cpHwVq0mlZuw=</InverseQ>"
      "<D>C4DpYcUt79W/22/Lnxk+6bJbq70c1b1W39AhrptafBVJkiZQSx/vFwZzXgliJWPJ0xl8rbktFVjKHnclxrWl8Q==</D>";
  const ICrypt& rsa = RSACrypt::Instance();
  EXPECT_EQ(rsa.Decrypt(rsa.Encrypt("明文", open + "</RSAKeyValue>", ""), open + secret + "</RSAKeyValue>", ""),
            "明文");
  EXPECT_THROW(rsa.Encrypt("x", "<Key/>", ""), CryptoError);

  const ICrypt& scrambler = XORCrypt::Instance();
  EXPECT_EQ(scrambler.Decrypt(scrambler.Encrypt("plain text", "key", ""), "key", ""), "plain text");
}

}  // namespace
}  // namespace Tavimor::Services::Accounts
