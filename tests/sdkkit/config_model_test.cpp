/*
 * Checks the configuration model without touching files: JSON text is read into a GameConfig, or
 * configuration objects are built in place, and the values derived from them are compared. Reading
 * fills omitted members with defaults but refuses wrong classes and enum names, and writing must
 * reproduce what reading accepts. The derived values include login and payment providers, channel
 * tags and Android library names.
 */
#include <gmock/gmock.h>

#include "base/json/json.h"
#include "sdkkit/config/game_config.h"
#include "support/rows.h"

namespace ViviRor::Config {
namespace {

using testing::ElementsAre;
using Testing::Rows;

// Takes the members without their braces, so an empty string reads {"distro": {}}.
GameConfig WithDistro(const std::string& members) { return Json::Read<GameConfig>(R"({"distro": {)" + members + "}}"); }

TEST(GameConfig, KeepsTheDefaultsOfWhatTheTextLeavesOut) {
  const GameConfig config = WithDistro(R"("profiles": {"logout": {"editable": 0}}, "subDistroIds": {},
      "realNameConfig": {}, "antiAddictionConfig": {"isEnabled": true}, "buildConfig": {"isArm32": true})");
  const DistroInfo& distro = config.Distro;
  EXPECT_EQ(distro.Profiles->LogOut->Editable, EditableKind::Never);
  // Giving logout one member leaves its other members at their defaults.
  EXPECT_TRUE(distro.Profiles->LogOut->ChannelAllowed);
  EXPECT_TRUE(distro.Profiles->VNLogo);
  EXPECT_FALSE(distro.Profiles->Phone);
  EXPECT_EQ(distro.RealNameChannelConfig->cacheTtl, 7);
  EXPECT_EQ(distro.AntiAddictionChannelConfig->cadpaAgeLimit, 12U);
  EXPECT_EQ(distro.ShowPrivacyPolicy, PrivacyPolicyKind::None);
  EXPECT_EQ(distro.BuildConfig.targetSdkVersion, 30);
  EXPECT_FALSE(distro.IsBlendDistro());
  // Without grantTypes the list is absent rather than empty, and the default falls back to
  // Unknown.
  EXPECT_FALSE(config.GetAllGrantTypeKey());
  EXPECT_EQ(config.GetDefaultGrantTypeKey(), UniversalSdkType::Unknown);
  EXPECT_EQ(config.GetDefaultPayTypeKey(), UniversalSdkType::Unknown);
}

TEST(GameConfig, MapsGrantTypesToProviders) {
  using enum UniversalSdkType;
  // Password splits by allowLogin: 1 gives Phone, 2 or no value gives Email, and 3 gives Unknown.
  // A type may also be a number written as text, so "28" equals "FaceBook", but lowercase "google"
  // gives Unknown.
  for (auto [grant, provider] : Rows<std::string, UniversalSdkType>{
           {R"({"type": "Password"})", Email},
           {R"({"type": "Password", "allowLogin": 1})", Phone},
           {R"({"type": "Password", "allowLogin": 2})", Email},
           {R"({"type": "Password", "allowLogin": 3})", Unknown},
           {R"({"$type": "ViviRor.Config.NativeAuthGrantType, Kit", "type": "Password"})", Unknown},
           {R"({"type": "Guest"})", Guest},
           {R"({"type": "FaceBook"})", FaceBook},
           {R"({"type": "28"})", FaceBook},
           {R"({"type": "30"})", Unknown},
           {R"({"type": "google"})", Unknown},
           {R"({"type": "Sms"})", Unknown},
           {R"({"type": "AppleGameCenter"})", Unknown},
           {"{}", Unknown},
           {"null", Unknown}}) {
    // The first entry decides the default. TapTap behind it shows that an Unknown or null entry
    // keeps its place in the list.
    const GameConfig config = WithDistro(R"("grantTypes": [)" + grant + R"(, {"type": "TapTap"}])");
    EXPECT_EQ(config.GetDefaultGrantTypeKey(), provider) << grant;
    EXPECT_THAT(*config.GetAllGrantTypeKey(), ElementsAre(provider, TapTap)) << grant;
  }
}

TEST(GameConfig, MapsEveryPayTypeNumberToItsProvider) {
  std::vector<int> providers;
  for (int number = 0; number <= 22; ++number) {
    const NativePaymentType pay(std::to_string(number));
    providers.push_back(static_cast<int>(GameConfig::GetSdkTypeFromPayType(&pay)));
  }
  // The position is the pay type number: 4 gives 15 and 5 gives 14, so no fixed offset converts
  // one numbering into the other. Numbers 0, 19 and 22 give 0.
  EXPECT_THAT(providers,
              ElementsAre(0, 1000, 6, 10, 15, 14, 16, 12, 13, 18, 19, 20, 21, 22, 24, 23, 25, 26, 27, 0, 28, 30, 0));
}

TEST(GameConfig, RefusesForeignClassesAndUnknownNames) {
  // In turn: a payment class in the grant list, a class outside the model, a bare string instead
  // of an object, and an undefined enum name. Each stops the whole read, whereas an unmatched
  // grant type text such as "google" is read and maps to Unknown.
  for (const char* members : {R"("grantTypes": [{"$type": "ViviRor.Config.NativePaymentType"}])",
                              R"("payTypes": [{"$type": "Some.Process"}])", R"("grantTypes": ["Guest"])",
                              R"("buildConfig": {"channelType": "Nowhere"})"}) {
    EXPECT_THROW(WithDistro(members), Json::MappingError) << members;
  }
}

TEST(GameConfig, WritesWhatItReads) {
  const GameConfig config = WithDistro(R"(
      "grantTypes": [{"type": "Guest"}, {"type": "Password", "allowLogin": 1, "allowRegister": {"disabled": true}}],
      "buildConfig": {"engineSdks": [{"sdkType": "UMP", "version": "2"}], "adAgentConfigs": [{
          "engineAgent": "ToBidAndroidAdAgent", "androidAgentInfo": {"androidAgent": "BaiDuSpecial"},
          "sdkParams": {"z": "1", "a": "2"}, "ads": [{"adType": "Banner"}]}]})");
  EXPECT_TRUE(GrantTypesExtension::GetPasswordAuth(config.Distro.GrantTypes)->AllowRegister->Disabled);
  EXPECT_EQ(config.Distro.BuildConfig.adAgentConfigs.at(0).engineAgentName(), "ToBidAndroidAdAgent");

  const std::string text = Json::Write(config);
  // The parameters keep their input order, z before a. The package name is derived from sdkType
  // and version, and showPrivacyPolicy is written although the input omits it.
  for (const char* piece : {R"("allowLogin":1)", R"("sdkParams":{"z":"1","a":"2"})", R"("adType":"Banner")",
                            R"("androidAgent":"BaiDuSpecial")", R"("showPrivacyPolicy":1)",
                            R"("EnginePackageNameWithVersion":"com.tavimor.sdk.wrapper.ump@2")"}) {
    EXPECT_THAT(text, testing::HasSubstr(piece));
  }
  // The text now holds derived members too, so reading has to accept them and a second write has
  // to give the same text.
  EXPECT_EQ(Json::Write(Json::Read<GameConfig>(text)), text);
}

TEST(SdkConfig, AddsTheTagsOfItsChannel) {
  SdkConfig config{.channelType = ChannelType::GooglePlay, .tags = {"ShowDebugLog", "ShowDebugLog"}};
  // The repeated tag collapses into one, and the channel's own tag follows the configured ones.
  EXPECT_THAT(config.FinalTags(), ElementsAre("ShowDebugLog", "International"));
  EXPECT_TRUE(config.HasTag("international"));
  EXPECT_FALSE(config.HasTag(BaseChannelTag::Polymerize));
  // Tags are worked out from the current channel at each call, so setting the field is enough.
  config.channelType = ChannelType::ShangYou;
  EXPECT_TRUE(config.HasTag(BaseChannelTag::Polymerize));
}

TEST(SdkConfig, ListsTheAndroidLibrariesOfItsAgents) {
  SdkConfigBuild config;
  config.specialAgentConfigs.emplace_back().androidAgentInfo = {AndroidAgentType::UCSpecial};
  config.payAgentConfigs.emplace_back().androidAgentInfo = {AndroidAgentType::GooglePlayPay, "1.2"};
  config.accountAgentConfigs = {AccountAgentConfig::Empty(), AccountAgentConfig()};
  // The payment agent comes before the special agent although it was added later. A missing
  // version leaves a trailing colon, and the two account agents add nothing.
  EXPECT_THAT(config.GetSdkWrapperBundles(),
              ElementsAre("com.tavimor.sdk.agent:googleplaypay:1.2", "com.tavimor.sdk.agent:ucspecial:"));
  EXPECT_THAT(config.GetSdkWrapperNames(), testing::Each("com.tavimor.sdk.agent"));
}

TEST(SdkConfig, TrimKeepsParametersWhoseKeysWouldCollide) {
  SdkConfigBuild config;
  config.appParams = {{" b", "1 "}, {"a", " 2"}};
  config.Trim();
  EXPECT_EQ(Json::Write(config.appParams), R"({"b":"1","a":"2"})");

  config.roundIcon = " icon ";
  // "a " is a separate key until it is trimmed, when it would collide with "a". Trim then throws
  // with all three parameters still in place, but roundIcon has already been trimmed.
  config.appParams.Set("a ", "3");
  EXPECT_THROW(config.Trim(), ArgumentError);
  EXPECT_EQ(config.roundIcon, "icon");
  EXPECT_EQ(config.appParams.size(), 3U);
}

}  // namespace
}  // namespace ViviRor::Config
