/*
 * Drives the ad agents and the consent wrapper against scripted ad and consent SDKs and a
 * recording Android side. Open writes the SDK list into config before Start, because Start hands
 * config to the hub it builds. The scripted side then acts on a thread of its own, and a frame or
 * a Settle brings its callbacks to the game. A test compares either the texts gathered in heard or
 * the ordered list of SDK calls.
 */
#include <thread>

#include "agents/ads/android_wrappers.h"
#include "agents/ads/ump_wrapper.h"
#include "agents/channel_test.h"
#include "platform/plugins/scripted_plugins.h"

namespace ViviRor::Agent {
namespace {

using namespace Config;
using namespace Testing;
using namespace Wrapper;
using Plugins::ScriptedRewardVideo;
using testing::ElementsAre;
using testing::IsEmpty;

// The recording Android side files answers, errors and calls under these names, so a test and the
// wrapper must use the same ones.
constexpr const char* kOaidClass = "com.tavimor.sdk.wrapper.AndroidOAIDWrapper";
constexpr const char* kUmpClass = "com.google.engine.ump.wrapper.UmpWrapper";

class Ads : public ChannelTest {
 protected:
  // Two names share placement p1, so a single loaded video makes both chest and revive ready. The
  // video named shadowed sits on the banner's placement p2 and is expected not to become ready.
  void Open(EngineAdAgent agent, const std::vector<EngineSdkType>& wrappers,
            Parameters params = {{"tobid_appid", "app"}}) {
    List(wrappers);
    Start({{.Class = agent,
            .Params = std::move(params),
            .Ads = {{AdType::RewardVideo, "chest", "p1"},
                    {AdType::RewardVideo, "revive", "p1"},
                    {AdType::Banner, "top", "p2"},
                    {AdType::RewardVideo, "shadowed", "p2"}}}});
  }

  void List(const std::vector<EngineSdkType>& wrappers) {
    // Several tests open more than one build in turn; without clearing, the SDKs of the earlier
    // build would still be listed.
    config.Distro.BuildConfig.engineSdks.clear();
    for (const EngineSdkType type : wrappers) config.Distro.BuildConfig.engineSdks.push_back({type});
  }

  void Show(const std::string& name) {
    // The inner callback copies the text because it can run after Show has returned. A call on the
    // wrong thread is recorded with a longer text, so an exact comparison of heard also checks the
    // thread.
    const auto hear = [this](std::string what) {
      return [this, what] { heard.push_back(runtime->IsMainThread() ? what : what + " off the main thread"); };
    };
    Ad()->callShowAd(name, hear("reward"), hear("fail"), hear("close"));
  }

  /// Plays the ad network on a thread of its own, and runs the next frame.
  void Network(const std::function<void(ScriptedRewardVideo&)>& act) {
    // The join ends before the frame starts, so the frame sees all that the network did, and act
    // may capture locals by reference. The video for p1 must exist by then, which takes a started
    // SDK.
    std::thread([&] { act(*Sdk().Video("p1")); }).join();
    runtime.Frame();
  }

  // The first Settle lets the flow get as far as the open form, and the second delivers the answer
  // given on the other thread. The assertion leaves only this helper when it fails; the calling
  // test runs on.
  void AnswerForm(bool ads_allowed, Plugins::ConsentSdk::Outcome outcome = {}) {
    runtime.Settle();
    ASSERT_TRUE(Consent().IsFormOpen());
    std::thread([&] { Consent().AnswerForm(ads_allowed, outcome); }).join();
    runtime.Settle();
  }

  auto Subscriber(std::string name) {
    return [this, name](const std::string& answer) { heard.push_back(name + " " + answer); };
  }

  Ref<BaseAdAgent> Ad() { return Hub()->Ad(); }
  static Plugins::ScriptedAdSdk& Sdk() { return Plugins::ScriptedAdSdk::Instance(); }
  static Plugins::ScriptedConsentSdk& Consent() { return Plugins::ScriptedConsentSdk::Instance(); }

  // Open does not empty this list, so a test that compares it after each of several openings has
  // to clear it.
  Texts heard;
};

TEST_F(Ads, AWatchedVideoReachesTheGameOnceOnTheMainThread) {
  for (const auto& [agent, wrapper] :
       Rows<EngineAdAgent, EngineSdkType>{{EngineAdAgent::ToBidAndroidAdAgent, EngineSdkType::ToBidAndroidCN},
                                          {EngineAdAgent::ToBidGooglePlayAdAgent, EngineSdkType::ToBidAndroidGlobal}}) {
    SCOPED_TRACE(EnumName(agent));
    Open(agent, {wrapper});
    heard.clear();
    EXPECT_FALSE(Ad()->callIsAdReady("chest"));
    Ad()->callLoadAllAd();
    Network([](auto& video) { video.FinishLoading(); });
    EXPECT_TRUE(Ad()->callIsAdReady("chest") && Ad()->callIsAdReady("revive") && Ad()->callIsAdReady("top"));
    EXPECT_FALSE(Ad()->callIsAdReady("shadowed"));

    Show("revive");
    Network([](auto& video) {
      video.Appear();
      video.Click();
      video.PlayToEnd();
      // A second end of the same showing must not pay again: two calls here, one reward in heard.
      video.PlayToEnd();
      video.Close();
    });
    EXPECT_THAT(heard, ElementsAre("reward", "close"));
    EXPECT_EQ(Sdk().Video("p1")->Now(), ScriptedRewardVideo::State::Empty) << "nothing reloads by itself";
  }
}

TEST_F(Ads, AMissLoadsAndNeitherAnErrorNorARefusedRewardPaysOut) {
  Open(EngineAdAgent::ToBidAndroidAdAgent, {EngineSdkType::ToBidAndroidCN});
  // Nothing is loaded yet. The request stays open while the agent loads, so heard is still empty
  // after the frame, and the outcome comes with the failed load.
  Show("chest");
  runtime.Frame();
  EXPECT_THAT(heard, IsEmpty());
  Network([](auto& video) { video.FailLoading("no fill"); });

  for (const bool plays : {false, true}) {
    Ad()->callLoadAd("chest");
    Network([](auto& video) { video.FinishLoading(); });
    Show("chest");
    Network([&](auto& video) {
      plays ? video.PlayToEnd(false) : video.FailPlaying("stalled");
      video.Close();
    });
  }
  // The first fail is the failed load and the second the stalled playback, whose Close adds
  // nothing. The close comes from the second round, where PlayToEnd(false) ends the video without
  // a reward.
  EXPECT_THAT(heard, ElementsAre("fail", "fail", "close"));
}

TEST_F(Ads, TheSdkStartsOnlyInItsOwnBuildAndWithAnAppId) {
  // The rows are a build of the other region, an app id without content, and no app id at all. In
  // each case the SDK must receive no call, not even after a request to show an ad.
  for (const auto& [wrapper, params] :
       Rows<EngineSdkType, Parameters>{{EngineSdkType::ToBidAndroidGlobal, {{"tobid_appid", "app"}}},
                                       {EngineSdkType::ToBidAndroidCN, {{"tobid_appid", ""}}},
                                       {EngineSdkType::ToBidAndroidCN, {}}}) {
    Open(EngineAdAgent::ToBidAndroidAdAgent, {wrapper}, params);
    Show("chest");
    EXPECT_FALSE(Ad()->SdkInited() || Ad()->callIsAdReady("chest"));
    EXPECT_THAT(Sdk().Calls(), IsEmpty());
  }
  EXPECT_EQ(runtime.Log().Count("Sdk Param tobid_appid Not Found"), 1);

  // This entry accounts for EnableDebugLog() in the calls below; the tests of the global build run
  // without it and expect no such call.
  config.Distro.BuildConfig.appParams["openLog"] = "";
  Open(EngineAdAgent::ToBidAndroidAdAgent, {EngineSdkType::ToBidAndroidCN});
  Ad()->callSetAdPersonalized("0");
  Ad()->callSetAdPersonalized("");
  EXPECT_TRUE(Ad()->SdkInited());
  EXPECT_THAT(Sdk().Calls(), ElementsAre("EnableDebugLog()", "SetDeviceController(null)", "Start(app)",
                                         "NewRewardVideo(p1)", "SetPersonalization(1)", "SetPersonalization(2)"));
}

TEST_F(Ads, TheGlobalBuildStartsAfterTheConsentAnswerWhateverItIs) {
  Open(EngineAdAgent::ToBidGooglePlayAdAgent, {EngineSdkType::ToBidAndroidGlobal, EngineSdkType::UMP});
  runtime.Settle();
  EXPECT_THAT(Sdk().Calls(), IsEmpty());

  Hub().Android().Answer(kUmpClass, "GetGDPRState", 0);
  AnswerForm(false);
  // The consent answer comes from a foreign thread, which has to be attached to the Java VM for
  // this call. The next check makes sure that no thread stays attached afterwards.
  EXPECT_TRUE(Hub().Android().Calls(kUmpClass, "GetGDPRState").at(0).Attached);
  EXPECT_EQ(Hub().Android().AttachedThreads(), 0);

  // State 0 has already given SetConsent(2) before the start. Now -1 adds no call, and 1 adds
  // SetConsent(1) without a second start.
  for (const int state : {-1, 1}) {
    Hub().Android().Answer(kUmpClass, "GetGDPRState", state);
    Ad()->UpdateADUmpSetting();
  }
  EXPECT_THAT(Sdk().Calls(), ElementsAre("SetConsent(2)", "Start(app)", "NewRewardVideo(p1)", "SetConsent(1)"));
}

TEST_F(Ads, EarlierConsentStartsTheSdkAtOnceAndTheFormDoesNotStartItAgain) {
  Consent().AnswerForm(true);  // so the form's answer races with the immediate one
  Open(EngineAdAgent::ToBidGooglePlayAdAgent, {EngineSdkType::ToBidAndroidGlobal, EngineSdkType::UMP});
  EXPECT_NE(Sdk().Video("p1"), nullptr);
  runtime.Settle();
  // One of the two answers starts the SDK and the other is turned away with the log line below, so
  // both counts must be exactly 1.
  EXPECT_EQ(std::ranges::count(Sdk().Calls(), "Start(app)"), 1);
  EXPECT_EQ(runtime.Log().Count("防止tobid多次初始化"), 1);
}

TEST_F(Ads, TheGameCanStartTheSdkItself) {
  config.Distro.BuildConfig.appParams["customAdInit"] = "true";
  Open(EngineAdAgent::ToBidGooglePlayAdAgent, {EngineSdkType::ToBidAndroidGlobal, EngineSdkType::UMP});
  runtime.Settle();
  EXPECT_FALSE(Consent().IsFormOpen());

  Hub().Android().Answer(kUmpClass, "GetGDPRState", 1);
  Ad()->callInit();
  // The second call passes the consent on again but does not start again, hence two SetConsent(1)
  // around a single Start(app).
  Ad()->callInit();
  EXPECT_THAT(Sdk().Calls(), ElementsAre("SetConsent(1)", "Start(app)", "NewRewardVideo(p1)", "SetConsent(1)"));
  Show("chest");
  Network([](auto& video) { video.FailLoading("no fill"); });
  EXPECT_THAT(heard, ElementsAre("fail"));
}

TEST_F(Ads, EverySubscriberGetsTheConsentAnswerEvenAfterErrors) {
  List({EngineSdkType::UMP});
  Start({});
  // Both steps of the flow fail in this test, the update with code 2 and the form with code 3, and
  // the subscribers must still get an answer.
  Consent().UpdateRequested.Add([] { return Plugins::FormError{2, "offline"}; });
  UMPWrapper::InitAsync([](const auto&) { throw Error("a faulty subscriber"); });
  UMPWrapper::InitAsync(Subscriber("second"));
  AnswerForm(false, Plugins::FormError{3, "no form"});
  // This one subscribes after the answer is known and is served without another frame or a second
  // update, which the count of 1 below confirms.
  UMPWrapper::InitAsync(Subscriber("late"));

  EXPECT_THAT(heard, ElementsAre("second false", "late false"));
  EXPECT_EQ(runtime.Log().Count("UMP Update,Current Thread"), 1);
  EXPECT_TRUE(runtime.Log().Contains("Error Code: 3 Error Message:no form"));
}

TEST_F(Ads, AProcessCanEndWhileTheConsentFlowRuns) {
  List({EngineSdkType::UMP});
  Start({});
  UMPWrapper::InitAsync(Subscriber("first"));
  runtime.Shutdown();
  EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Ads, AFaultyAndroidSideMeansNoDecisionAndNoOaid) {
  List({EngineSdkType::AndroidOAID});
  Start({});
  const RecordingAndroid& android = Hub().Android();
  android.Throw(kUmpClass, "GetGDPRState", "java.lang.IllegalStateException");
  EXPECT_EQ(UmpBridge::GetGDPRState(), -1);

  android.Answer(kOaidClass, "getOAID", "oaid");
  EXPECT_EQ(AndroidOAIDWrapper::GetOAID(), std::nullopt) << "not started";
  android.Throw(kOaidClass, "DoInit", "java.lang.IllegalStateException");
  // The Java side throws, but the attempt counts as the start: the second Init() makes no further
  // call, and GetOAID() then asks for the value.
  AndroidOAIDWrapper::Init();
  AndroidOAIDWrapper::Init();
  EXPECT_EQ(android.Calls(kOaidClass, "DoInit").size(), 1U);
  EXPECT_EQ(AndroidOAIDWrapper::GetOAID(), "oaid");

  Start({});
  // Start has replaced the hub, so the Android side is fetched again instead of through the older
  // reference. A missing class and a missing activity must both end as absent values, not as
  // exceptions.
  Hub().Android().RemoveClass(kOaidClass);
  Hub().Android().Answer(std::string(Android::kPlayerClass), "currentActivity", nullptr);
  AndroidOAIDWrapper::Init();
  EXPECT_EQ(AndroidOAIDWrapper::GetOAID(), std::nullopt);
  EXPECT_EQ(UmpBridge::GetGDPRState(), -1);
}

}  // namespace
}  // namespace ViviRor::Agent
